#pragma once
// Alligator: three Wilder-smoothed averages (Smma) of the high–low midpoint
// with the jaw, teeth and lips lengths, without forward displacement; all
// three exist from the bar of the largest length. Reused by GatorOscillator.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/wilder_smoothing.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"

namespace plenko {

class Alligator {
public:
    static constexpr std::array<std::string_view, 3> field_names{"jaw", "teeth", "lips"};

    static Expected<Alligator, IndicatorError> create(std::size_t jaw, std::size_t teeth, std::size_t lips);

    std::optional<double> update(const Candle& c) {
        const double mid = safe_midpoint(c.high, c.low);
        const auto jaw = jaw_.update(mid);
        const auto teeth = teeth_.update(mid);
        const auto lips = lips_.update(mid);
        if (!jaw || !teeth || !lips) return std::nullopt;
        out_ = {*jaw, *teeth, *lips};
        return out_[0];
    }
    std::size_t warmup_period() const { return std::max({jaw_.length(), teeth_.length(), lips_.length()}); }
    std::span<const double> field_values() const { return out_; }

private:
    Alligator(std::size_t jaw, std::size_t teeth, std::size_t lips) : jaw_(jaw), teeth_(teeth), lips_(lips) {}

    WilderSmoothing jaw_;
    WilderSmoothing teeth_;
    WilderSmoothing lips_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

}  // namespace plenko
