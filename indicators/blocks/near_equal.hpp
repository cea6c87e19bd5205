#pragma once
// Relative near-equality: |a − b| ≤ q·max(|a|, |b|, smallest normal double).
// The smallest normal keeps the bound positive when both values are 0, so
// two zeros are near-equal and a zero is never near a non-zero value.
// Shared by the swing-pattern detectors and the Fibonacci confluence.

#include <cmath>

#include "indicators/blocks/true_range.hpp"

namespace plenko {

inline constexpr double kSmallestNormal = 2.2250738585072014e-308;

inline bool near_equal(double a, double b, double q) {
    const double scale = max_keeping_numbers(max_keeping_numbers(std::fabs(a), std::fabs(b)), kSmallestNormal);
    return std::fabs(a - b) <= q * scale;
}

}  // namespace plenko
