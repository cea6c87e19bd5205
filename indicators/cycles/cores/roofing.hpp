#pragma once
// Roofing filter: a one-pole high-pass of the close followed by a super
// smoother of the high-pass output. A bar whose high-pass value is not
// finite yields nothing and leaves both stages as they were.

#include <cmath>
#include <optional>
#include <utility>

#include "indicators/cycles/cores/one_pole_highpass.hpp"
#include "indicators/cycles/cores/super_smoother.hpp"

namespace plenko {

class Roofing {
public:
    Roofing(double lp_period, double hp_period)
        : hp_(OnePoleHighpass::of_period(hp_period)), ss_(SuperSmoother::of_period(lp_period)) {}
    Roofing(OnePoleHighpass hp, SuperSmoother ss) : hp_(std::move(hp)), ss_(std::move(ss)) {}

    std::optional<double> update(double x) {
        const double hp = hp_.next(x);
        if (!std::isfinite(hp)) return std::nullopt;
        hp_.take(x, hp);
        return ss_.update(hp);
    }

private:
    OnePoleHighpass hp_;
    SuperSmoother ss_;
};

}  // namespace plenko
