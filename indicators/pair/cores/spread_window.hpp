#pragma once
// The last n spreads s = close − reference, copied oldest first into a
// contiguous buffer on every full window, for the members that scan the
// whole window (lagged regressions, variance ratios, the Hurst slope).

#include <cstddef>
#include <vector>

#include "indicators/blocks/ring_window.hpp"

namespace plenko::pair {

class SpreadWindow {
public:
    explicit SpreadWindow(std::size_t n) : ring_(n) {}

    // True once the window is full; values() then holds it oldest first.
    bool push(double close, double reference) {
        ring_.push(close - reference);
        if (!ring_.full()) return false;
        if (values_.size() != ring_.length()) values_.resize(ring_.length());
        std::size_t at = 0;
        ring_.for_each([&](double s) { values_[at++] = s; });
        return true;
    }

    std::size_t length() const { return ring_.length(); }
    const double* values() const { return values_.data(); }

private:
    RingWindow<double> ring_;
    std::vector<double> values_;
};

}  // namespace plenko::pair
