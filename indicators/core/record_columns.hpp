#pragma once
// The float columns of a history for the input kinds that do not read the
// candle alone: the close with a reference series (pair kind) and the
// derivatives fields (derivatives kind). A column that is not given reads as
// NaN; a NaN reference is an absent reference, and a row whose given
// derivatives fields are all NaN is an absent tick.

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "indicators/core/bar_context.hpp"

namespace plenko {

struct RecordColumns {
    std::size_t size = 0;
    const double* close = nullptr;
    const double* reference = nullptr;
    // In the order of the tick's members: funding_rate … short_liquidations.
    std::array<const double*, 11> derivatives{};

    double close_at(std::size_t i) const {
        return close != nullptr ? close[i] : std::numeric_limits<double>::quiet_NaN();
    }

    std::optional<double> reference_at(std::size_t i) const {
        if (reference == nullptr || std::isnan(reference[i])) return std::nullopt;
        return reference[i];
    }

    bool has_derivatives() const {
        for (const double* c : derivatives) {
            if (c != nullptr) return true;
        }
        return false;
    }

    std::optional<DerivativesTick> tick_at(std::size_t i) const {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        double v[11];
        bool any = false;
        for (std::size_t k = 0; k < 11; ++k) {
            v[k] = derivatives[k] != nullptr ? derivatives[k][i] : nan;
            any = any || !std::isnan(v[k]);
        }
        if (!any) return std::nullopt;
        return DerivativesTick{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]};
    }
};

}  // namespace plenko
