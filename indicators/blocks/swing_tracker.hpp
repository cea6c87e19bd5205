#pragma once
// Confirmed swing highs and lows by a 5 % reversal. A run starts upwards at
// the first candle's high; an up run follows new highs until a low at or
// below 95 % of its extreme confirms that extreme as a swing high, and a down
// run follows new lows until a high at or above 105 % of its extreme
// confirms a swing low. The newest Capacity pivots are kept, oldest first;
// consecutive pivots alternate in kind, and a pivot's bar index is always
// earlier than the bar that confirms it. Shared by the Fibonacci tools and
// the chart-pattern detectors.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace plenko {

struct SwingPivot {
    double price = 0.0;
    double kind = 0.0;        // +1 a swing high, −1 a swing low
    std::uint64_t index = 0;  // 0-based bar index among the accepted candles
};

template <std::size_t Capacity>
class SwingTracker {
    static_assert(Capacity >= 1, "a tracker keeps at least one pivot");

public:
    static constexpr double kThreshold = 0.05;

    // Feeds one candle's high and low; true when this bar confirmed a pivot.
    bool update(double high, double low) {
        const std::uint64_t i = bars_;
        bars_ += 1;
        if (!started_) {
            started_ = true;
            up_ = true;
            extreme_ = high;
            extreme_index_ = i;
            return false;
        }
        if (up_) {
            if (high > extreme_) {
                extreme_ = high;
                extreme_index_ = i;
                return false;
            }
            if (!(low <= (1.0 - kThreshold) * extreme_)) return false;
            append({extreme_, 1.0, extreme_index_});
            up_ = false;
            extreme_ = low;
            extreme_index_ = i;
            return true;
        }
        if (low < extreme_) {
            extreme_ = low;
            extreme_index_ = i;
            return false;
        }
        if (!(high >= (1.0 + kThreshold) * extreme_)) return false;
        append({extreme_, -1.0, extreme_index_});
        up_ = true;
        extreme_ = high;
        extreme_index_ = i;
        return true;
    }

    static constexpr std::size_t capacity() { return Capacity; }
    std::size_t size() const { return count_; }
    // Pivot i of the kept ones, 0 the oldest.
    const SwingPivot& operator[](std::size_t i) const { return pivots_[i]; }
    const SwingPivot& newest() const { return pivots_[count_ - 1]; }
    std::span<const SwingPivot> pivots() const { return {pivots_.data(), count_}; }

    // Candles seen; the latest candle's bar index is bars() − 1.
    std::uint64_t bars() const { return bars_; }
    // +1 while looking for a top, −1 while looking for a bottom.
    double direction() const { return up_ ? 1.0 : -1.0; }
    double extreme() const { return extreme_; }
    std::uint64_t extreme_index() const { return extreme_index_; }

private:
    void append(const SwingPivot& p) {
        if (count_ == Capacity) {
            // At most a handful of pivots: shifting keeps them oldest first.
            for (std::size_t k = 1; k < Capacity; ++k) pivots_[k - 1] = pivots_[k];
            pivots_[Capacity - 1] = p;
            return;
        }
        pivots_[count_] = p;
        count_ += 1;
    }

    std::array<SwingPivot, Capacity> pivots_{};
    std::size_t count_ = 0;
    std::uint64_t bars_ = 0;
    std::uint64_t extreme_index_ = 0;
    double extreme_ = 0.0;
    bool started_ = false;
    bool up_ = true;
};

}  // namespace plenko
