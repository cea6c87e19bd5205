// Population skewness of the last n closes from the shifted power sums; 0 on a flat window.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Skewness {
public:
    static Expected<Skewness, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return moments_.length(); }

private:
    explicit Skewness(std::size_t n);
    ShiftedMoments<4> moments_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> Skewness::update(double close) {
    moments_.push(close);
    if (!moments_.full()) return std::nullopt;
    const double variance = moments_.variance();
    if (variance == 0.0) return 0.0;
    const double m1 = moments_.m1();
    const double m2 = moments_.m2();
    const double m3 = moments_.m3();
    // Third central moment from the moments about the shift.
    const double central3 = m3 - 3.0 * m1 * m2 + 2.0 * (m1 * m1 * m1);
    return central3 / (variance * std::sqrt(variance));
}

Skewness::Skewness(std::size_t n) : moments_(n) {}

Expected<Skewness, IndicatorError> Skewness::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 3) return unexpected(IndicatorError::invalid_period("skewness needs period >= 3"));
    return Skewness(period);
}

IndicatorRow skewness_row() {
    return make_row<Skewness, InputKind::Close, ParamKind::Usize>(
        "Skewness", {20},
        "population skewness of the last n closes; 0 on a flat window")
        .with_params({window_param("period", "n").at_least(3)})
        .with_warmup("n");
}

}  // namespace plenko
