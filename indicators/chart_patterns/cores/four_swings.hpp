#pragma once
// The last four swings split by kind: the two swing highs H1 (older) and H2
// and the two swing lows L1 and L2. Pivots alternate, so each kind occurs
// twice. Shared by Wedge, Triangle and RectangleRange.

#include <span>

#include "indicators/blocks/swing_tracker.hpp"
#include "indicators/chart_patterns/cores/swing_pattern.hpp"

namespace plenko {

struct FourSwings {
    double h1;
    double h2;
    double l1;
    double l2;
};

inline FourSwings four_swings(std::span<const SwingPivot> p) {
    // p0 and p2 are of one kind, p1 and p3 of the other.
    if (is_swing_high(p[0])) return {p[0].price, p[2].price, p[1].price, p[3].price};
    return {p[1].price, p[3].price, p[0].price, p[2].price};
}

}  // namespace plenko
