// Mama: the MESA adaptive moving average (fields mama, fama), from bar 33.

#include "indicators/cycles/mama.hpp"

#include "indicators/blocks/true_range.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// The negated test rejects any NaN or infinite limit, as well as a slow limit of 0, a slow limit
// above fast, or a fast limit above 1.
Expected<Mama, IndicatorError> Mama::create(double fast_limit, double slow_limit) {
    if (!(std::isfinite(fast_limit) && std::isfinite(slow_limit) && slow_limit > 0.0 && slow_limit <= fast_limit &&
          fast_limit <= 1.0)) {
        return unexpected(IndicatorError::invalid_period(
            "fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1"));
    }
    return Mama(fast_limit, slow_limit);
}

std::optional<double> Mama::update(double close) {
    engine_.update(close);
    const double i1 = engine_.in_phase();
    // The phase is arctan(Q1/I1) in degrees. When |I1| is within kDoubleEpsilon, the previous
    // phase is kept instead, which avoids dividing by a near-zero I1 and leaves phase_ − phase at
    // 0.
    const double phase = std::fabs(i1) > kDoubleEpsilon ? std::atan(engine_.quadrature() / i1) * kDegreesPerRadian
                                                         : phase_;
    // Delta is the previous phase minus the current one, passed through max_keeping_numbers with
    // 1. The result is used as a divisor on the next line.
    const double delta = max_keeping_numbers(phase_ - phase, 1.0);
    // A larger phase delta gives a smaller alpha from fast_ / delta, which is then set against
    // slow_. With limits 0.5 and 0.05, a delta of 5 gives 0.1 from the division.
    const double alpha = max_keeping_numbers(fast_ / delta, slow_);
    // Both averages update on every bar, including warm-up bars, so their state is already primed
    // at bar 33. Fama uses half of alpha and the mama value just computed.
    mama_ = alpha * close + (1.0 - alpha) * mama_;
    fama_ = 0.5 * alpha * mama_ + (1.0 - 0.5 * alpha) * fama_;
    phase_ = phase;
    // out_ is written only once a value is returned. Before bar 33, field_values() keeps its
    // previous contents.
    if (engine_.bars() < 33) return std::nullopt;
    out_ = {mama_, fama_};
    return mama_;
}

IndicatorRow mama_row() {
    return make_row<Mama, InputKind::Close, ParamKind::F64, ParamKind::F64>(
        "Mama", {0.5, 0.05}, "MESA adaptive moving average with its following average (fast, slow limits)")
        .with_params({number_param("fast limit").above(0).at_most(1).with_rule("at least slow limit"),
                      number_param("slow limit").above(0).at_most(1).with_rule("at most fast limit")})
        .with_warmup("33");
}

}  // namespace plenko
