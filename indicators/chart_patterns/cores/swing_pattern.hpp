#pragma once
// The common rule of the swing-pattern detectors: every candle feeds a
// 5 % swing tracker keeping the last K pivots; while it holds fewer than K
// the bar yields nothing, afterwards every bar yields: 0 on a bar that
// confirms no pivot, the member's pattern test on the last K pivots on a
// bar that confirms one.

#include <cstddef>
#include <optional>
#include <span>

#include "indicators/blocks/swing_tracker.hpp"
#include "indicators/core/candle.hpp"

namespace plenko {

template <std::size_t K>
class SwingPattern {
public:
    // Test: double(std::span<const SwingPivot>) over the last K pivots, oldest first.
    template <class Test>
    std::optional<double> update(const Candle& c, Test test) {
        const bool confirmed = tracker_.update(c.high, c.low);
        if (tracker_.size() < K) return std::nullopt;
        if (!confirmed) return 0.0;
        return test(tracker_.pivots());
    }

    // The earliest bar on which K pivots can exist.
    static constexpr std::size_t warmup_period() { return K + 1; }

private:
    SwingTracker<K> tracker_;
};

// A pattern that completes at a bottom is bullish: +1 when the newest pivot
// is a swing low, −1 when it is a swing high.
inline double signal_by_newest(const SwingPivot& newest) { return newest.kind > 0.0 ? -1.0 : 1.0; }

inline bool is_swing_high(const SwingPivot& p) { return p.kind > 0.0; }

// A closed range test; NaN and infinite ratios (a zero denominator) fail it.
inline bool within(double ratio, double lo, double hi) { return lo <= ratio && ratio <= hi; }

}  // namespace plenko
