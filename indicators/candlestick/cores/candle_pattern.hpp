#pragma once
// The procedure every pattern member shares. The member holds its last
// span − 1 accepted candles and nothing else; on each candle (already
// validated by the candle adapter) it evaluates its rule on the held
// candles plus the current one, once the history is full, then shifts the
// current candle in. 0 is an ordinary value after the warm-up.
//
//   class Doji : public CandlePattern<Doji, 1> {
//   public:
//       static double signal(const PatternBars<1>& bars);   // bars[0] oldest
//   };

#include <array>
#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"

namespace plenko {

template <std::size_t Span>
using PatternBars = std::array<Candle, Span>;

template <class Member, std::size_t Span>
class CandlePattern {
    static_assert(Span >= 1 && Span <= 5, "patterns span one to five candles");

public:
    static constexpr std::size_t span = Span;

    // No parameters: nothing to check.
    static Expected<Member, IndicatorError> create() { return Member(); }

    std::optional<double> update(const Candle& c) {
        if constexpr (Span > 1) {
            if (held_ + 1 < Span) {
                bars_[held_] = c;
                ++held_;
                return std::nullopt;
            }
        }
        bars_[Span - 1] = c;
        const double s = Member::signal(bars_);
        for (std::size_t i = 0; i + 1 < Span; ++i) bars_[i] = bars_[i + 1];
        return s;
    }

    std::size_t warmup_period() const { return Span; }

private:
    // Slots 0 .. Span − 2 hold the history, oldest first; the last slot
    // takes the current candle while the rule runs.
    PatternBars<Span> bars_{};
    std::size_t held_ = 0;
};

}  // namespace plenko
