#pragma once
// The simple-average core with an exact zero: the mean and the sum of the
// last n values are those of the carried, 16·n-resummed running sum, except
// that a window holding no non-zero value has a sum and a mean of exactly 0.
// A carried sum keeps the rounding residue of values that have left the
// window; where a member divides by such a sum or tests it against 0, the
// residue would pose as a real (tiny) amount, so the count of non-zero values
// in the window decides instead.

#include <cstddef>
#include <optional>

#include "indicators/blocks/simple_average.hpp"

namespace plenko {

class WindowAverage {
public:
    explicit WindowAverage(std::size_t n) : average_(n) {}

    std::optional<double> update(double x) {
        if (average_.full()) nonzero_ -= average_.window().oldest() != 0.0 ? 1 : 0;
        nonzero_ += x != 0.0 ? 1 : 0;
        const auto mean = average_.update(x);
        if (!mean) return std::nullopt;
        return nonzero_ == 0 ? 0.0 : *mean;
    }

    bool full() const { return average_.full(); }
    std::size_t length() const { return average_.length(); }
    // The running sum of the values held (exactly 0 when none is non-zero).
    double sum() const { return nonzero_ == 0 ? 0.0 : average_.sum(); }
    // True when at least one value held is non-zero.
    bool any_nonzero() const { return nonzero_ != 0; }

private:
    SimpleAverage average_;
    std::size_t nonzero_ = 0;  // non-zero values in the window
};

}  // namespace plenko
