#pragma once
// The adaptive smoothing constant of AdaptiveRsi and AdaptiveCci:
// sc = (ER·(2/3 − 2/31) + 2/31)², from the efficiency ratio
// ER = |x − x_old| / Σ|x_k − x_(k−1)| over the n changes of a ring of n + 1
// values (x_old its oldest). The path length is summed afresh each bar,
// oldest change first; ER is clamped to at most 1 and is 0 when the path
// length is 0, which gives sc = (2/31)².

#include <cmath>

#include "indicators/blocks/ring_window.hpp"

namespace plenko {

inline double adaptive_constant(const RingWindow<double>& values) {
    constexpr double fast = 2.0 / 3.0;
    constexpr double slow = 2.0 / 31.0;
    double path = 0.0;
    double before = values.oldest();
    bool first = true;
    values.for_each([&](double x) {
        if (first) {
            first = false;
            return;
        }
        path = path + std::fabs(x - before);
        before = x;
    });
    double er = 0.0;
    if (path != 0.0) {
        er = std::fabs(values.newest() - values.oldest()) / path;
        if (er > 1.0) er = 1.0;
    }
    const double t = er * (fast - slow) + slow;
    return t * t;
}

}  // namespace plenko
