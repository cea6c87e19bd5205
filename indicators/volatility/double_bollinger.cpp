// DoubleBollinger: the Bollinger mean m and deviation sd of the last n closes
// with an inner and an outer multiplier: m ± k_outer·sd and m ± k_inner·sd.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/bollinger_bands.hpp"

namespace plenko {

// Shares BollingerCore with the other Bollinger members and turns its mean and deviation into five
// bands, ordered from upper outer down to lower outer. The bands are stored in out_, and the upper
// outer band is returned.
class DoubleBollinger {
public:
    static constexpr std::array<std::string_view, 5> field_names{"upper_outer", "upper_inner", "middle",
                                                                 "lower_inner", "lower_outer"};

    static Expected<DoubleBollinger, IndicatorError> create(std::size_t period, double k_inner, double k_outer);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return core_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    DoubleBollinger(std::size_t n, double k_inner, double k_outer) : core_(n), inner_(k_inner), outer_(k_outer) {}

    BollingerCore core_;
    double inner_;
    double outer_;
    // Stays NaN until the first full window. A non-full update leaves the last bands in place.
    std::array<double, 5> out_{NAN, NAN, NAN, NAN, NAN};
};

Expected<DoubleBollinger, IndicatorError> DoubleBollinger::create(std::size_t period, double k_inner,
                                                                  double k_outer) {
    // The multipliers are checked before the period.
    if (!std::isfinite(k_inner) || !(k_inner > 0.0) || !std::isfinite(k_outer) || !(k_outer > 0.0)) {
        return unexpected(IndicatorError::zero_multiplier());
    }
    // Equal multipliers are refused as well as an inverted pair, so whenever sd > 0 the inner
    // bands lie strictly inside the outer ones.
    if (k_inner >= k_outer) {
        return unexpected(IndicatorError::invalid_period("double bollinger requires k_outer > k_inner"));
    }
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return DoubleBollinger(period, k_inner, k_outer);
}

std::optional<double> DoubleBollinger::update(double close) {
    if (!core_.update(close)) return std::nullopt;
    const double m = core_.mean();
    const double sd = core_.std_dev();
    // Worked example: m 100, sd 2, inner 1 and outer 2 give {104, 102, 100, 98, 96}, and update
    // returns 104.
    out_ = {m + outer_ * sd, m + inner_ * sd, m, m - inner_ * sd, m - outer_ * sd};
    return out_[0];
}

IndicatorRow double_bollinger_row() {
    return make_row<DoubleBollinger, InputKind::Close, ParamKind::Usize, ParamKind::F64, ParamKind::F64>(
        "DoubleBollinger", {20, 1, 2},
        "mean ± k_inner·sigma and ± k_outer·sigma of the last n closes")
        .with_params({window_param("period", "n"),
                      number_param("inner multiplier").above(0).with_rule("below outer multiplier"),
                      number_param("outer multiplier").above(0).with_rule("above inner multiplier")})
        .with_warmup("n");
}

}  // namespace plenko
