#pragma once
// The retracement levels between an older swing price p0 and a newer p1:
// p1 + k·(p0 − p1) for k = 0, 0.236, 0.382, 0.5, 0.618, 0.786, 1, so the
// first level is the newer pivot and the last the older one. Shared by
// FibRetracement and AutoFib.

#include <array>
#include <string_view>

namespace plenko {

inline constexpr std::array<std::string_view, 7> kRetracementFields{"level_0",   "level_236", "level_382", "level_500",
                                                                    "level_618", "level_786", "level_1000"};

inline constexpr std::array<double, 7> kRetracementRatios{0.0, 0.236, 0.382, 0.5, 0.618, 0.786, 1.0};

inline std::array<double, 7> retracement_levels(double p0, double p1) {
    std::array<double, 7> out{};
    const double span = p0 - p1;
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = p1 + kRetracementRatios[k] * span;
    return out;
}

}  // namespace plenko
