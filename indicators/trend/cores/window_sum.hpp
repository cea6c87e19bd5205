#pragma once
// Sum of the last n non-negative terms with the simple-average core's
// arithmetic (sum ← x + (sum − oldest), re-added oldest to newest every 16·n
// pushes) and an exact count of the non-zero terms in the window.
//
// A carried sum keeps rounding residue after the terms that made it have
// left: a window of zeros can read as a tiny positive sum, and a big term
// leaving can take a small remaining one with it, leaving 0. Every test of
// the sum against 0 is therefore decided by the count, and a window that
// still holds a non-zero term although the carried sum fell to 0 or below is
// re-added from its terms, so no quotient by this sum meets a zero
// denominator it should not.
//
// Shared by Vortex, ChoppinessIndex, VerticalHorizontalFilter and
// ElderSafeZone.

#include <cstddef>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/simple_average.hpp"

namespace plenko {

class WindowSum {
public:
    explicit WindowSum(std::size_t n) : sum_(n) {}

    void push(double x) {
        // Counted without branching: whether a term is 0 is data, and
        // penetrations or moves are 0 on about every other bar.
        const bool leaves = sum_.full() && sum_.window().oldest() != 0.0;
        nonzero_ = nonzero_ + static_cast<std::size_t>(x != 0.0) - static_cast<std::size_t>(leaves);
        sum_.update(x);
    }

    bool full() const { return sum_.full(); }
    std::size_t length() const { return sum_.length(); }
    // Non-zero terms in the window.
    std::size_t nonzero() const { return nonzero_; }

    // The window's sum: exactly 0 when no term is non-zero; the carried sum
    // while it is above 0; otherwise the terms re-added oldest to newest.
    double sum() const {
        if (nonzero_ == 0) return 0.0;
        const double carried = sum_.sum();
        if (carried > 0.0) return carried;
        double s = 0.0;
        sum_.window().for_each([&](double v) { s = s + v; });
        return s;
    }

private:
    SimpleAverage sum_;
    std::size_t nonzero_ = 0;
};

}  // namespace plenko
