#pragma once
// Per-candle quantities the volume members share: the money-flow multiplier,
// the typical price, and the two cumulative lines other members smooth
// (the accumulation/distribution line and Williams' A/D total).

#include <algorithm>
#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"

namespace plenko {

// Where the close sits in the candle's range, from −1 (at the low) to +1 (at
// the high): ((close − low) − (high − close)) / (high − low); 0 for a candle
// without range.
inline double money_flow_multiplier(const Candle& c) {
    const double range = c.high - c.low;
    if (range == 0.0) return 0.0;
    return ((c.close - c.low) - (c.high - c.close)) / range;
}

// (high + low + close) / 3, summed left to right.
inline double typical_price(const Candle& c) { return (c.high + c.low + c.close) / 3.0; }

// Accumulation/distribution line: total += volume · MFM on every candle.
class AccumulationLine {
public:
    double update(const Candle& c) {
        total_ = total_ + c.volume * money_flow_multiplier(c);
        return total_;
    }

    // update() over the candles of a run (volume present), the totals into
    // total[0 .. count): each stretch's terms first, in vector lanes, then
    // the running sum in order. A candle without range (high = low, so its
    // close is there too) has a numerator of ±0, divided by 1 instead: its
    // term is ±0 and adding it leaves the total's bits as they were (the
    // total starts at +0.0 and is never −0.0), as adding volume · 0 does.
    void update_run(const double* high, const double* low, const double* close, const double* volume, std::size_t count,
                    double* total) {
        constexpr std::size_t kStretch = 256;
        double term[kStretch];
        double t = total_;
        for (std::size_t i = 0; i < count; i += kStretch) {
            const std::size_t size = std::min(kStretch, count - i);
            for (std::size_t j = 0; j < size; ++j) {
                const double range = high[i + j] - low[i + j];
                const double divisor = range == 0.0 ? 1.0 : range;
                term[j] = volume[i + j] * (((close[i + j] - low[i + j]) - (high[i + j] - close[i + j])) / divisor);
            }
            for (std::size_t j = 0; j < size; ++j) {
                t = t + term[j];
                total[i + j] = t;
            }
        }
        total_ = t;
    }

private:
    double total_ = 0.0;
};

// Williams' accumulation/distribution total. From the second candle, with pc
// the previous close: a rise adds close − min(low, pc), a fall adds
// close − max(high, pc), an equal close adds 0. The first candle only
// stores its close and leaves the total at 0.
class WilliamsAdLine {
public:
    double update(const Candle& c) {
        if (has_previous_) {
            if (c.close > previous_close_) {
                total_ = total_ + (c.close - (c.low < previous_close_ ? c.low : previous_close_));
            } else if (c.close < previous_close_) {
                total_ = total_ + (c.close - (c.high > previous_close_ ? c.high : previous_close_));
            }
        }
        previous_close_ = c.close;
        has_previous_ = true;
        return total_;
    }

    // False only before the first candle.
    bool started() const { return has_previous_; }
    double total() const { return total_; }

private:
    double total_ = 0.0;
    double previous_close_ = 0.0;
    bool has_previous_ = false;
};

// Cumulative Σ(tp · volume) and Σvolume from the first candle they are given
// (or since the last restart). The ratio exists once any volume was traded:
// the volumes are never negative and nothing is subtracted, so Σvolume is 0
// exactly while every volume was 0.
class VolumeWeightedPrice {
public:
    void add(const Candle& c) {
        price_volume_ = price_volume_ + typical_price(c) * c.volume;
        volume_ = volume_ + c.volume;
    }

    void restart() {
        price_volume_ = 0.0;
        volume_ = 0.0;
    }

    std::optional<double> value() const {
        if (volume_ == 0.0) return std::nullopt;
        return price_volume_ / volume_;
    }

private:
    double price_volume_ = 0.0;
    double volume_ = 0.0;
};

}  // namespace plenko
