#pragma once
// The value area of a histogram: starting from the point of control, the
// area [L, U] widens one bin at a time while its content acc is below
// total × pct, where total is the bin contents added from bin 0 upwards.
// With bins on both sides the one above is taken when its content is at
// least the one below; with one side only, that side; with none, it stops.

#include <cstddef>
#include <span>

namespace plenko {

struct ValueAreaBins {
    std::size_t lower;  // L
    std::size_t upper;  // U
};

inline ValueAreaBins value_area(std::span<const double> bins, std::size_t poc, double pct) {
    double total = 0.0;
    for (const double b : bins) total = total + b;
    const double target = total * pct;
    std::size_t lower = poc;
    std::size_t upper = poc;
    double acc = bins[poc];
    while (acc < target) {
        const bool above = upper + 1 < bins.size();
        const bool below = lower > 0;
        if (above && below) {
            if (bins[upper + 1] >= bins[lower - 1])
                acc = acc + bins[++upper];
            else
                acc = acc + bins[--lower];
        } else if (above) {
            acc = acc + bins[++upper];
        } else if (below) {
            acc = acc + bins[--lower];
        } else {
            break;
        }
    }
    return {lower, upper};
}

}  // namespace plenko
