#pragma once
// The window behind Reflex and Trendflex: a super smoother of period n/2 (a
// real number) of the close fills a ring of n + 1 values; once full, with f0
// the newest and fn the oldest, a sum S over the last n earlier values is
// normalised by its root-mean-square MS = 0.04·(S/n)² + 0.96·MS (from 0):
// the value is (S/n)/√MS, or 0 when MS is not above 0.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/cycles/cores/super_smoother.hpp"

namespace plenko {

enum class FlexSum {
    Reflex,     // S = Σ_{i=1..n} (f0 + i·slope − f_i), slope = (fn − f0)/n
    Trendflex,  // S = Σ_{i=1..n} (f0 − f_i)
};

template <FlexSum Kind>
class FlexWindow {
public:
    explicit FlexWindow(std::size_t n)
        : ss_(SuperSmoother::of_period(static_cast<double>(n) / 2.0)), ring_(n + 1), n_(static_cast<double>(n)) {}

    std::size_t warmup_period() const { return ring_.length(); }

    std::optional<double> update(double close) {
        ring_.push(ss_.update(close));
        if (!ring_.full()) return std::nullopt;
        const std::size_t last = ring_.size() - 1;  // f_i is ring_[last − i]
        const double f0 = ring_[last];
        double s = 0.0;
        if constexpr (Kind == FlexSum::Reflex) {
            const double slope = (ring_[0] - f0) / n_;
            for (std::size_t i = 1; i <= last; ++i) s = s + (f0 + static_cast<double>(i) * slope - ring_[last - i]);
        } else {
            for (std::size_t i = 1; i <= last; ++i) s = s + (f0 - ring_[last - i]);
        }
        const double mean = s / n_;
        ms_ = 0.04 * (mean * mean) + 0.96 * ms_;
        if (!(ms_ > 0.0)) return 0.0;
        return mean / std::sqrt(ms_);
    }

private:
    SuperSmoother ss_;
    RingWindow<double> ring_;  // n + 1 smoothed closes
    double n_;
    double ms_ = 0.0;
};

}  // namespace plenko
