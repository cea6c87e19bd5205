// YangZhangVolatility, published definition (Yang–Zhang 2000): overnight, open-to-close and Rogers–Satchell variances combined with k.
//
// YangZhangVolatility (Yang–Zhang 2000): σ² = V_o + k·V_c + (1 − k)·V_rs over
// the last n candles, with V_o the sample variance (divisor n − 1) of the
// overnight log returns ln(open/previous close), V_c that of the open-to-close
// log returns ln(close/open), V_rs the mean Rogers–Satchell term and
// k = 0.34/(1.34 + (n + 1)/(n − 1)); yielded as √(max(σ², 0)) · √periods ·
// 100. The first candle only primes the previous close; candles whose low is
// not above 0 are skipped.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/cores/periods_per_year.hpp"
#include "indicators/volatility/rogers_satchell_volatility.hpp"

namespace plenko {

class YangZhangVolatility {
public:
    static Expected<YangZhangVolatility, IndicatorError> create(std::size_t period, std::size_t periods_per_year);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return sat_add(overnight_.length(), 1); }

private:
    YangZhangVolatility(std::size_t n, std::size_t periods);

    ShiftedMoments<2> overnight_;
    ShiftedMoments<2> open_to_close_;
    SimpleAverage rogers_satchell_;
    Annualisation annual_;
    double k_;
    double rest_;  // 1 − k
    bool has_previous_ = false;
    double previous_close_ = 0.0;
};

YangZhangVolatility::YangZhangVolatility(std::size_t n, std::size_t periods)
    : overnight_(n), open_to_close_(n), rogers_satchell_(n), annual_(periods) {
    const double nf = static_cast<double>(n);
    k_ = 0.34 / (1.34 + (nf + 1.0) / (nf - 1.0));
    rest_ = 1.0 - k_;
}

Expected<YangZhangVolatility, IndicatorError> YangZhangVolatility::create(std::size_t period,
                                                                          std::size_t periods_per_year) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("Yang-Zhang period must be >= 2"));
    if (auto ok = check_periods_per_year(periods_per_year); !ok) return unexpected(ok.error());
    return YangZhangVolatility(period, periods_per_year);
}

std::optional<double> YangZhangVolatility::update(const Candle& c) {
    if (!(c.low > 0.0)) return std::nullopt;
    const bool primed = has_previous_;
    const double previous = previous_close_;
    has_previous_ = true;
    previous_close_ = c.close;
    if (!primed) return std::nullopt;
    overnight_.push(std::log(c.open / previous));
    open_to_close_.push(std::log(c.close / c.open));
    const auto rs = rogers_satchell_.update(RogersSatchellTerm::of(c));
    if (!rs) return std::nullopt;
    const double variance =
        overnight_.sample_variance() + k_ * open_to_close_.sample_variance() + rest_ * *rs;
    return annual_.of_variance(variance);
}

IndicatorRow yang_zhang_volatility_row() {
    return make_row<YangZhangVolatility, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "YangZhangVolatility", {20, 252},
        "sqrt(V_overnight + k·V_open_close + (1 - k)·V_rs), sample variances, k = 0.34/(1.34 + (n+1)/(n-1)) · sqrt(periods) · 100")
        .with_params({window_param("period", "n").at_least(2), count_param("periods per year")})
        .with_warmup("n + 1");
}

}  // namespace plenko
