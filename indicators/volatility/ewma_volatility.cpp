// EwmaVolatility (RiskMetrics): v = r² on the first log return, then
// v = λ·v + (1 − λ)·r²; the value is √v, not annualised. Closes that are not
// above 0 are skipped.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/cores/log_returns.hpp"

namespace plenko {

// Feeds closes through LogReturns and keeps one running variance. The seeded_ flag picks between
// taking the first squared return as it is and blending later ones with λ.
class EwmaVolatility {
public:
    static Expected<EwmaVolatility, IndicatorError> create(double lambda);

    std::optional<double> update(double close);
    // Two positive closes give the first value: the first only seeds the previous close, and the
    // second yields the first return. Closes that are not above 0 delay this, because they are
    // skipped.
    std::size_t warmup_period() const { return 2; }

private:
    explicit EwmaVolatility(double lambda) : lambda_(lambda), rest_(1.0 - lambda) {}

    LogReturns feed_;
    double lambda_;
    // Precomputed once so each update avoids the subtraction.
    double rest_;  // 1 − λ
    bool seeded_ = false;
    double variance_ = 0.0;
};

Expected<EwmaVolatility, IndicatorError> EwmaVolatility::create(double lambda) {
    // Written as a negated test so that NaN is rejected along with both endpoints 0 and 1.
    if (!(lambda > 0.0 && lambda < 1.0)) {
        return unexpected(
            IndicatorError::invalid_parameter("EWMA volatility lambda must be in the open interval (0, 1)"));
    }
    return EwmaVolatility(lambda);
}

std::optional<double> EwmaVolatility::update(double close) {
    const auto r = feed_.update(close);
    if (!r) return std::nullopt;
    const double square = *r * *r;
    // Example: λ 0.94, v 0.0001 and r 0.02 give r² 0.0004, so v = 0.000094 + 0.000024 = 0.000118
    // and the value is about 0.01086.
    variance_ = seeded_ ? lambda_ * variance_ + rest_ * square : square;
    seeded_ = true;
    return std::sqrt(variance_);
}

IndicatorRow ewma_volatility_row() {
    return make_row<EwmaVolatility, InputKind::Close, ParamKind::F64>(
        "EwmaVolatility", {0.94},
        "sqrt of v = lambda·v + (1 - lambda)·r^2 over log returns, v = r^2 on the first")
        .with_params({number_param("lambda", "lambda").above(0).below(1)})
        .with_warmup("2");
}

}  // namespace plenko
