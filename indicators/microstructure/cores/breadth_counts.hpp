#pragma once
// The counts of one cross-section that the breadth members read: advancers A
// (change > 0) and decliners D (change < 0; 0 counts as neither), their
// summed volumes AV and DV, new highs NH, new lows NL, and the entries above
// their average and on a bullish signal. Counts are doubles so that A − D,
// NH − NL and the ratios are plain floating-point arithmetic (no unsigned
// wrap, no integer division). The volume sums start at −0.0, the empty sum.

#include <cstddef>

#include "indicators/core/bar_context.hpp"

namespace plenko::microstructure {

struct BreadthCounts {
    double entries = 0.0;
    double advancers = 0.0;
    double decliners = 0.0;
    double up_volume = -0.0;
    double down_volume = -0.0;
    double new_highs = 0.0;
    double new_lows = 0.0;
    double above_ma = 0.0;
    double bullish = 0.0;

    bool empty() const { return entries == 0.0; }
};

inline BreadthCounts count_breadth(const CrossSection& cs) {
    BreadthCounts c;
    std::size_t a = 0, d = 0, nh = 0, nl = 0, above = 0, bull = 0;
    for (const CrossSectionEntry& e : cs.entries) {
        if (e.change > 0.0) {
            ++a;
            c.up_volume = c.up_volume + e.volume;
        } else if (e.change < 0.0) {
            ++d;
            c.down_volume = c.down_volume + e.volume;
        }
        nh += e.new_high ? 1 : 0;
        nl += e.new_low ? 1 : 0;
        above += e.above_ma ? 1 : 0;
        bull += e.bullish ? 1 : 0;
    }
    c.entries = static_cast<double>(cs.entries.size());
    c.advancers = static_cast<double>(a);
    c.decliners = static_cast<double>(d);
    c.new_highs = static_cast<double>(nh);
    c.new_lows = static_cast<double>(nl);
    c.above_ma = static_cast<double>(above);
    c.bullish = static_cast<double>(bull);
    return c;
}

// x/den with a denominator of 0 replaced by 1.
inline double over_or_one(double x, double den) { return x / (den == 0.0 ? 1.0 : den); }

}  // namespace plenko::microstructure
