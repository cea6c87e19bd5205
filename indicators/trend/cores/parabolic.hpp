#pragma once
// Wilder's parabolic stop and reverse with side-specific acceleration
// factors, an optional fixed start and a reversal offset; Psar is the case
// with one set of factors, start 0 and offset 0.
//
// The first candle is only stored. On the second the side is chosen: with
// start 0, short when prev low − low > high − prev high and prev low − low
// > 0, else long; a positive start is long and a negative one short, the SAR
// then being its magnitude instead of the previous low (long) or high
// (short). EP is the second candle's high (long) or low (short) and AF the
// side's initial factor. No reversal is tested on this bar.
//
// Every later candle: sar = SAR + AF·(EP − SAR) (not fused), clamped to at
// most the previous two lows (long) or at least the previous two highs
// (short). A long side reverses when low ≤ sar, a short side when high ≥ sar;
// the new stop is then the prior extreme, min(EP, prev low, low) turning long
// and max(EP, prev high, high) turning short, times (1 − offset) turning long
// or (1 + offset) turning short; EP becomes the candle's high (new long) or
// low (new short) and AF the new side's initial factor. Otherwise the stop is
// sar, and a new extreme moves EP and raises AF by the side's step, capped at
// the side's maximum.

#include <cstddef>

#include "indicators/blocks/true_range.hpp"
#include "indicators/core/candle.hpp"

namespace plenko {

struct ParabolicFactors {
    double initial;
    double step;
    double maximum;
};

class Parabolic {
public:
    Parabolic(double start, double offset, ParabolicFactors long_side, ParabolicFactors short_side)
        : start_(start), offset_(offset), long_(long_side), short_(short_side) {}

    // Feeds one candle; true when it yields a stop (from the second candle).
    bool update(const Candle& c) {
        if (bars_ == 0) {
            remember(c);
            bars_ = 1;
            return false;
        }
        if (bars_ == 1) {
            choose_side(c);
            remember(c);
            bars_ = 2;
            return true;
        }
        advance(c);
        remember(c);
        return true;
    }

    double stop() const { return sar_; }
    bool is_long() const { return long_side_; }

private:
    void choose_side(const Candle& c) {
        if (start_ == 0.0) {
            const double down = prev_low_ - c.low;
            long_side_ = !(down > c.high - prev_high_ && down > 0.0);
            sar_ = long_side_ ? prev_low_ : prev_high_;
        } else {
            long_side_ = start_ > 0.0;
            sar_ = long_side_ ? start_ : -start_;
        }
        ep_ = long_side_ ? c.high : c.low;
        af_ = long_side_ ? long_.initial : short_.initial;
    }

    void advance(const Candle& c) {
        double sar = sar_ + af_ * (ep_ - sar_);
        if (long_side_) {
            sar = min_keeping_numbers(min_keeping_numbers(sar, prev_low_), prev2_low_);
            if (c.low <= sar) {
                // The long run's extreme, at least the last two highs, is
                // the new short stop.
                const double extreme = max_keeping_numbers(max_keeping_numbers(ep_, prev_high_), c.high);
                sar_ = extreme * (1.0 + offset_);
                long_side_ = false;
                ep_ = c.low;
                af_ = short_.initial;
                return;
            }
            sar_ = sar;
            if (c.high > ep_) {
                ep_ = c.high;
                raise(long_);
            }
        } else {
            sar = max_keeping_numbers(max_keeping_numbers(sar, prev_high_), prev2_high_);
            if (c.high >= sar) {
                const double extreme = min_keeping_numbers(min_keeping_numbers(ep_, prev_low_), c.low);
                sar_ = extreme * (1.0 - offset_);
                long_side_ = true;
                ep_ = c.high;
                af_ = long_.initial;
                return;
            }
            sar_ = sar;
            if (c.low < ep_) {
                ep_ = c.low;
                raise(short_);
            }
        }
    }

    void raise(const ParabolicFactors& f) {
        af_ = af_ + f.step;
        if (af_ > f.maximum) af_ = f.maximum;
    }

    void remember(const Candle& c) {
        prev2_high_ = prev_high_;
        prev2_low_ = prev_low_;
        prev_high_ = c.high;
        prev_low_ = c.low;
    }

    double start_;
    double offset_;
    ParabolicFactors long_;
    ParabolicFactors short_;
    int bars_ = 0;  // 0, 1, then 2 for every later candle
    double prev_high_ = 0.0;
    double prev_low_ = 0.0;
    double prev2_high_ = 0.0;
    double prev2_low_ = 0.0;
    bool long_side_ = true;
    double sar_ = 0.0;
    double ep_ = 0.0;
    double af_ = 0.0;
};

}  // namespace plenko
