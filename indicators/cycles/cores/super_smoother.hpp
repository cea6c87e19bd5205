#pragma once
// Two-pole super smoother of period P (a real number): ω = 4.442882938158366/P,
// a = e^(−ω), c2 = 2a·cos ω, c3 = −a², c1 = 1 − c2 − c3. Once two earlier
// inputs and outputs exist, f = c1·mean(x, x1) + c2·f1 + c3·f2; before that
// the output is the input itself. A roofing stage may fix c1, c2, c3.
// A smoother at rest on its input (x = x1 = f1 = f2) stays at rest: the
// recursion gives x there in exact arithmetic, but c1 + c2 + c3 rounds away
// from 1, and members that normalise the smoothed values (Reflex,
// Trendflex) would read that residue as a full-scale swing on a flat series.

#include <cmath>
#include <cstddef>

#include "indicators/blocks/midpoint.hpp"

namespace plenko {

class SuperSmoother {
public:
    static SuperSmoother of_period(double period) {
        const double w = 4.442882938158366 / period;
        const double a = std::exp(-w);
        const double c2 = 2.0 * a * std::cos(w);
        const double c3 = -(a * a);
        return SuperSmoother(1.0 - c2 - c3, c2, c3);
    }
    static SuperSmoother of_coefficients(double c1, double c2, double c3) { return SuperSmoother(c1, c2, c3); }

    double update(double x) {
        double f = x;
        if (inputs_ >= 2) {
            const bool at_rest = x == x1_ && f1_ == x && f2_ == x;
            if (!at_rest) f = c1_ * safe_midpoint(x, x1_) + c2_ * f1_ + c3_ * f2_;
        } else {
            ++inputs_;
        }
        x1_ = x;
        f2_ = f1_;
        f1_ = f;
        return f;
    }

private:
    SuperSmoother(double c1, double c2, double c3) : c1_(c1), c2_(c2), c3_(c3) {}

    double c1_;
    double c2_;
    double c3_;
    double x1_ = 0.0;
    double f1_ = 0.0;
    double f2_ = 0.0;
    std::size_t inputs_ = 0;  // counts up to 2
};

}  // namespace plenko
