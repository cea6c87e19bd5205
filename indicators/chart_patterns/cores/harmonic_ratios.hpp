#pragma once
// The five-point harmonic test over the last pivots X, A, B, C, D (oldest
// first): AB/XA = |(B − A)/(A − X)|, BC/AB = |(C − B)/(B − A)|,
// CD/BC = |(D − C)/(C − B)| and AD/XA = |(D − A)/(A − X)|, each inside its
// closed range, in that order; when all pass, the signal by D, else 0.
// Shared by Gartley, Bat, Butterfly, Crab and Shark.

#include <cmath>
#include <span>

#include "indicators/blocks/swing_tracker.hpp"
#include "indicators/chart_patterns/cores/swing_pattern.hpp"

namespace plenko {

struct RatioRange {
    double lo;
    double hi;
};

struct HarmonicRanges {
    RatioRange ab_xa;
    RatioRange bc_ab;
    RatioRange cd_bc;
    RatioRange ad_xa;
};

inline bool ratio_within(double num, double den, RatioRange r) { return within(std::fabs(num / den), r.lo, r.hi); }

inline double harmonic_signal(std::span<const SwingPivot> p, const HarmonicRanges& r) {
    const double x = p[0].price;
    const double a = p[1].price;
    const double b = p[2].price;
    const double c = p[3].price;
    const double d = p[4].price;
    if (!ratio_within(b - a, a - x, r.ab_xa)) return 0.0;
    if (!ratio_within(c - b, b - a, r.bc_ab)) return 0.0;
    if (!ratio_within(d - c, c - b, r.cd_bc)) return 0.0;
    if (!ratio_within(d - a, a - x, r.ad_xa)) return 0.0;
    return signal_by_newest(p[4]);
}

}  // namespace plenko
