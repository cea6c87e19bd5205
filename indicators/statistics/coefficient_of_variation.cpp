// Population standard deviation over the (signed) window mean; 0 when the mean is 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// The window lives in ShiftedMoments<2>, whose mean and std_dev answer each full update. No other
// state is kept.
class CoefficientOfVariation {
public:
    static Expected<CoefficientOfVariation, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return moments_.length(); }

private:
    explicit CoefficientOfVariation(std::size_t n);
    ShiftedMoments<2> moments_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> CoefficientOfVariation::update(double close) {
    moments_.push(close);
    if (!moments_.full()) return std::nullopt;
    const double mean = moments_.mean();
    // An exact zero mean yields 0 instead of a division by zero. The sign of the mean carries into
    // the result: closes 1, 3 give σ 1 over mean 2, which is 0.5, while −1, −3 give −0.5.
    if (mean == 0.0) return 0.0;
    return moments_.std_dev() / mean;
}

// The constructor is private, so instances come only from create.
CoefficientOfVariation::CoefficientOfVariation(std::size_t n) : moments_(n) {}

Expected<CoefficientOfVariation, IndicatorError> CoefficientOfVariation::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // Any period that check_period accepts is taken here, including 1.
    return CoefficientOfVariation(period);
}

IndicatorRow coefficient_of_variation_row() {
    // The description stresses "signed mean" because a negative window mean gives a negative
    // ratio.
    return make_row<CoefficientOfVariation, InputKind::Close, ParamKind::Usize>(
        "CoefficientOfVariation", {20},
        "population sigma over the signed mean of the last n closes; 0 when the mean is 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
