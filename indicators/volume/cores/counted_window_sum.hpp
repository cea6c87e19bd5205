#pragma once
// Running sum of the last n values with the simple-average core's
// arithmetic (sum ← x + (sum − oldest), re-summed oldest to newest every
// 16·n values) and an exact count of the non-zero values in the window.
// Subtracting a departed value leaves rounding residue, so whether the
// window sums to 0 is told by the count; a window without a non-zero value
// sums to exactly 0, in tests and in formulas alike.

#include <cstddef>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/checked.hpp"

namespace plenko {

class CountedWindowSum {
public:
    explicit CountedWindowSum(std::size_t n) : ring_(n), resum_every_(sat_mul(16, n)) {}

    void push(double x) {
        if (auto oldest = ring_.push(x)) {
            sum_ = x + (sum_ - *oldest);
            if (*oldest != 0.0) --nonzero_;
        } else {
            sum_ = x + sum_;
        }
        if (x != 0.0) ++nonzero_;
        if (++since_resum_ >= resum_every_) {
            double s = 0.0;
            ring_.for_each([&](double v) { s = s + v; });
            sum_ = s;
            since_resum_ = 0;
        }
        if (nonzero_ == 0) sum_ = 0.0;
    }

    bool full() const { return ring_.full(); }
    std::size_t length() const { return ring_.length(); }
    // True when every value in the window is 0 (or the window is empty).
    bool all_zero() const { return nonzero_ == 0; }
    double sum() const { return sum_; }
    // Sum over the window length; meaningful once full.
    double mean() const { return sum_ / static_cast<double>(ring_.length()); }
    const RingWindow<double>& window() const { return ring_; }

private:
    RingWindow<double> ring_;
    double sum_ = 0.0;
    std::size_t nonzero_ = 0;
    std::size_t since_resum_ = 0;
    std::size_t resum_every_;
};

}  // namespace plenko
