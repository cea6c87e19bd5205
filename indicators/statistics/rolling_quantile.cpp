// Interpolated q-quantile of the last n closes.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/sorted_quantiles.hpp"
#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// The quantile is fixed at creation, and every full update reads it from the sorted window, so the
// cost per bar is that of SortedWindow alone.
class RollingQuantile {
public:
    static Expected<RollingQuantile, IndicatorError> create(std::size_t period, double q);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit RollingQuantile(std::size_t n, double q);
    SortedWindow window_;
    // The quantile lies in [0, 1] once create has succeeded, and nothing changes it afterwards.
    double q_;
};

RollingQuantile::RollingQuantile(std::size_t n, double q) : window_(n), q_(q) {}

Expected<RollingQuantile, IndicatorError> RollingQuantile::create(std::size_t period, double q) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // The negated bounds also reject NaN, which fails isfinite, and the endpoints 0 and 1 are
    // allowed, as the row's at_least(0).at_most(1) also states.
    if (!std::isfinite(q) || q < 0.0 || q > 1.0) {
        return unexpected(IndicatorError::invalid_parameter("rolling quantile must be a finite value in [0.0, 1.0]"));
    }
    return RollingQuantile(period, q);
}

std::optional<double> RollingQuantile::update(double close) {
    window_.update(close);
    if (!window_.full()) return std::nullopt;
    // The result is nullopt until n closes have arrived, and after that one value per bar.
    return quantile_of_sorted(window_.sorted(), q_);
}

IndicatorRow rolling_quantile_row() {
    // The default pair is a 20-bar window at the median, q = 0.5.
    return make_row<RollingQuantile, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "RollingQuantile", {20, 0.5},
        "interpolated q-quantile of the last n closes")
        .with_params({window_param("period", "n"), number_param("quantile", "q").at_least(0).at_most(1)})
        .with_warmup("n");
}

}  // namespace plenko
