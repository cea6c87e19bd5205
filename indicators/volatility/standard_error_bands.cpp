// StandardErrorBands, published definition (Andersen, bands unsmoothed): the regression line at the newest bar ± k·standard error.
//
// StandardErrorBands (Andersen, without the 3-bar smoothing of the bands):
// the least-squares line of the last n closes against the bar index;
// middle = the line at the newest bar; upper/lower = middle ± k·√(SSR/(n − 2)),
// the standard error of the regression.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/residual_regression.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class StandardErrorBands {
public:
    static constexpr std::array<std::string_view, 3> field_names{"upper", "middle", "lower"};

    static Expected<StandardErrorBands, IndicatorError> create(std::size_t period, double k);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return fit_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    StandardErrorBands(std::size_t n, double k) : fit_(n), k_(k) {}

    ResidualRegression fit_;
    double k_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<StandardErrorBands, IndicatorError> StandardErrorBands::create(std::size_t period, double k) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 3) return unexpected(IndicatorError::invalid_period("standard error bands need period >= 3"));
    return StandardErrorBands(period, k);
}

std::optional<double> StandardErrorBands::update(double close) {
    fit_.push(close);
    if (!fit_.full()) return std::nullopt;
    const ResidualRegression::Fit f = fit_.fit();
    const double n = static_cast<double>(fit_.length());
    const double middle = fit_.newest_fitted(f);
    const double width = k_ * std::sqrt(f.ssr / (n - 2.0));
    out_ = {middle + width, middle, middle - width};
    return out_[0];
}

IndicatorRow standard_error_bands_row() {
    return make_row<StandardErrorBands, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "StandardErrorBands", {21, 2},
        "least-squares line of the last n closes at the newest bar ± k·sqrt(SSR/(n - 2)), unsmoothed")
        .with_params({window_param("period", "n").at_least(3), number_param("multiplier", "k")})
        .with_warmup("n");
}

}  // namespace plenko
