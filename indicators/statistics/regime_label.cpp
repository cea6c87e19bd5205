// Volatility regime of a positive price series: the sample standard
// deviation of the last v log returns, compared with the quartiles of its own
// last l values: −1 below the first quartile, 1 above the third, 0 between.
// Closes of 0 or below are skipped and leave the state untouched.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/sorted_quantiles.hpp"
#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class RegimeLabel {
public:
    static Expected<RegimeLabel, IndicatorError> create(std::size_t vol_period, std::size_t lookback);
    std::optional<double> update(double close);
    std::size_t warmup_period() const;

private:
    RegimeLabel(std::size_t vol_period, std::size_t lookback);
    bool has_previous_ = false;
    double previous_ = 0.0;
    ShiftedMoments<2> returns_;
    SortedWindow volatility_;
};

RegimeLabel::RegimeLabel(std::size_t vol_period, std::size_t lookback)
    : returns_(vol_period), volatility_(lookback) {}

Expected<RegimeLabel, IndicatorError> RegimeLabel::create(std::size_t vol_period, std::size_t lookback) {
    if (vol_period == 0) return unexpected(IndicatorError::zero_period());
    if (vol_period < 2) return unexpected(IndicatorError::invalid_period("regime label needs vol_period >= 2"));
    if (auto ok = check_period(vol_period); !ok) return unexpected(ok.error());
    if (lookback == 0) return unexpected(IndicatorError::zero_period());
    if (lookback < 2) return unexpected(IndicatorError::invalid_period("regime label needs lookback >= 2"));
    if (auto ok = check_period(lookback); !ok) return unexpected(ok.error());
    return RegimeLabel(vol_period, lookback);
}

// The first close only seeds the returns: v returns fill the volatility
// window at close v + 1, and l volatilities fill the lookback at close v + l.
std::size_t RegimeLabel::warmup_period() const { return sat_add(returns_.length(), volatility_.length()); }

std::optional<double> RegimeLabel::update(double close) {
    if (!(close > 0.0)) return std::nullopt;
    if (!has_previous_) {
        has_previous_ = true;
        previous_ = close;
        return std::nullopt;
    }
    const double r = std::log(close / previous_);
    previous_ = close;
    returns_.push(r);
    if (!returns_.full()) return std::nullopt;
    const double sigma = std::sqrt(returns_.sample_variance());
    volatility_.update(sigma);
    if (!volatility_.full()) return std::nullopt;
    const auto s = volatility_.sorted();
    if (sigma < quantile_of_sorted(s, 0.25)) return -1.0;
    if (sigma > quantile_of_sorted(s, 0.75)) return 1.0;
    return 0.0;
}

IndicatorRow regime_label_row() {
    return make_row<RegimeLabel, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "RegimeLabel", {20, 50},
        "-1, 0 or 1 as the v-bar volatility of log returns is below, within or above its l-bar quartiles")
        .with_params({window_param("volatility period", "v").at_least(2), window_param("lookback", "l").at_least(2)})
        .with_warmup("v + l");
}

}  // namespace plenko
