#pragma once
// The last n values with a running sum, recomputed from the stored values
// (oldest to newest) every n entries, so that rounding drift stays bounded.

#include <cstddef>

#include "indicators/blocks/ring_window.hpp"

namespace plenko::microstructure {

class ResummedWindow {
public:
    explicit ResummedWindow(std::size_t n) : ring_(n) {}

    void push(double x) {
        if (auto gone = ring_.push(x)) {
            sum_ = x + (sum_ - *gone);
        } else {
            sum_ = x + sum_;
        }
        if (++since_resum_ == ring_.length()) {
            double s = 0.0;
            ring_.for_each([&](double v) { s = s + v; });
            sum_ = s;
            since_resum_ = 0;
        }
    }

    bool full() const { return ring_.full(); }
    std::size_t length() const { return ring_.length(); }
    double sum() const { return sum_; }
    double mean() const { return sum_ / static_cast<double>(ring_.length()); }

private:
    RingWindow<double> ring_;
    double sum_ = 0.0;
    std::size_t since_resum_ = 0;
};

}  // namespace plenko::microstructure
