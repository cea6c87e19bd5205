// Mean excess return of the last n values over their sample standard deviation (not annualised);
// 0 when that deviation is 0.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// ShiftedMoments<2> keeps running moments of the window, and each full update reads only the mean
// and the sample variance from it.
class SharpeRatio {
public:
    static Expected<SharpeRatio, IndicatorError> create(std::size_t period, double risk_free);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return moments_.length(); }

private:
    explicit SharpeRatio(std::size_t n, double risk_free);
    ShiftedMoments<2> moments_;
    // create accepts any value here, so a non-finite rate carries into every result from a window
    // with nonzero deviation.
    double risk_free_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> SharpeRatio::update(double close) {
    moments_.push(close);
    if (!moments_.full()) return std::nullopt;
    // The sample variance divides by n - 1, which is why create demands period >= 2.
    const double s2 = moments_.sample_variance();
    // A zero deviation gives 0 even when the mean differs from the risk-free rate.
    if (s2 == 0.0) return 0.0;
    // Example with window {0.01, 0.03} and a rate of 0: the mean is 0.02 and s2 is 0.0002, so
    // sigma is about 0.01414 and the result is about 1.414.
    return (moments_.mean() - risk_free_) / std::sqrt(s2);
}

SharpeRatio::SharpeRatio(std::size_t n, double risk_free) : moments_(n), risk_free_(risk_free) {}

Expected<SharpeRatio, IndicatorError> SharpeRatio::create(std::size_t period, double risk_free) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // check_period runs first, so a period of 0 gets its error rather than this one.
    if (period < 2) return unexpected(IndicatorError::invalid_period("sharpe ratio needs period >= 2"));
    return SharpeRatio(period, risk_free);
}

IndicatorRow sharpe_ratio_row() {
    // The defaults are a 20-bar window and a risk-free rate of 0.
    return make_row<SharpeRatio, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "SharpeRatio", {20, 0.0},
        "(mean - risk-free) / sample sigma of the last n returns; 0 when sigma is 0")
        .with_params({window_param("period", "n").at_least(2), number_param("risk-free rate")})
        .with_warmup("n");
}

}  // namespace plenko
