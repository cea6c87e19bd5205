// Sharpe ratio rescaled to a benchmark's volatility and shifted back by the risk-free rate:
// (mean − rf)/s × benchmark σ + rf; 0 when s is 0.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Mean and sample variance of the last n values come from ShiftedMoments<2>; the risk-free rate
// and benchmark sigma stay fixed after creation.
class M2Measure {
public:
    static Expected<M2Measure, IndicatorError> create(std::size_t period, double risk_free, double benchmark_stddev);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return moments_.length(); }

private:
    explicit M2Measure(std::size_t n, double risk_free, double benchmark_stddev);
    ShiftedMoments<2> moments_;
    double risk_free_;
    double benchmark_stddev_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> M2Measure::update(double close) {
    moments_.push(close);
    if (!moments_.full()) return std::nullopt;
    // A sample variance needs at least two values, which create guarantees with its period ≥ 2
    // check.
    const double s2 = moments_.sample_variance();
    // A flat window has no volatility to rescale, so 0 is returned rather than dividing by zero;
    // note the result is 0, not risk_free_.
    if (s2 == 0.0) return 0.0;
    // E.g. mean 0.002, rf 0, s 0.01 and benchmark σ 0.01 give 0.2 × 0.01 + 0 = 0.002; a benchmark
    // σ of 0.02 doubles it to 0.004.
    return (moments_.mean() - risk_free_) / std::sqrt(s2) * benchmark_stddev_ + risk_free_;
}

M2Measure::M2Measure(std::size_t n, double risk_free, double benchmark_stddev)
    : moments_(n), risk_free_(risk_free), benchmark_stddev_(benchmark_stddev) {}

Expected<M2Measure, IndicatorError> M2Measure::create(std::size_t period, double risk_free,
                                                      double benchmark_stddev) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("m2 measure needs period >= 2"));
    // A negative benchmark sigma would flip the sign of the Sharpe term, so it is refused; 0 is
    // accepted and makes every non-flat window return exactly risk_free.
    if (!std::isfinite(risk_free) || !std::isfinite(benchmark_stddev) || benchmark_stddev < 0.0) {
        return unexpected(IndicatorError::invalid_parameter(
            "risk_free must be finite and benchmark_stddev finite and non-negative"));
    }
    return M2Measure(period, risk_free, benchmark_stddev);
}

IndicatorRow m2_measure_row() {
    // Defaults are period 20, risk-free 0 and benchmark sigma 0.01, with bounds mirroring the
    // checks in create.
    return make_row<M2Measure, InputKind::Close, ParamKind::Usize, ParamKind::F64, ParamKind::F64>(
        "M2Measure", {20, 0.0, 0.01},
        "Sharpe ratio of the last n returns times a benchmark sigma, plus the risk-free rate")
        .with_params({window_param("period", "n").at_least(2),
                      number_param("risk-free rate"),
                      number_param("benchmark", "σ").at_least(0)})
        .with_warmup("n");
}

}  // namespace plenko
