#pragma once
// MESA adaptive moving average over the Hilbert engine, from bar 1: the
// phase atan(Q1/I1) in degrees (held while |I1| is at most the double
// epsilon; I1 = Q1 = 0 before bar 16), Δ = max(previous phase − phase, 1),
// α = max(F/Δ, S), MAMA = α·x + (1 − α)·MAMA, FAMA = 0.5α·MAMA +
// (1 − 0.5α)·FAMA, both from 0. Reported from bar 33. Shared by Mama and Fama.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/cycles/cores/hilbert_cycle.hpp"

namespace plenko {

class Mama {
public:
    static constexpr std::array<std::string_view, 2> field_names{"mama", "fama"};

    static Expected<Mama, IndicatorError> create(double fast_limit, double slow_limit);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return 33; }
    std::span<const double> field_values() const { return out_; }

private:
    Mama(double fast_limit, double slow_limit) : fast_(fast_limit), slow_(slow_limit) {}

    double fast_;
    double slow_;
    HilbertCycle engine_{false};
    double phase_ = 0.0;
    double mama_ = 0.0;
    double fama_ = 0.0;
    std::array<double, 2> out_{NAN, NAN};
};

}  // namespace plenko
