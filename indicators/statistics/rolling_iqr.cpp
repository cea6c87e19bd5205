// Interquartile range of the last n closes, Q(0.75) − Q(0.25).

#include <cstddef>
#include <optional>

#include "indicators/blocks/sorted_quantiles.hpp"
#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// SortedWindow keeps the window ordered, so each full update only reads two quantiles from the
// sorted view instead of sorting the closes itself.
class RollingIqr {
public:
    static Expected<RollingIqr, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit RollingIqr(std::size_t n);
    SortedWindow window_;
};

RollingIqr::RollingIqr(std::size_t n) : window_(n) {}

Expected<RollingIqr, IndicatorError> RollingIqr::create(std::size_t period) {
    // A rejected period comes back as check_period's own error, and there is no other parameter to
    // check.
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return RollingIqr(period);
}

std::optional<double> RollingIqr::update(double close) {
    window_.update(close);
    if (!window_.full()) return std::nullopt;
    // The sorted view is taken once and shared by both quantile calls. A flat window gives equal
    // quartiles and a result of 0.
    const auto s = window_.sorted();
    return quantile_of_sorted(s, 0.75) - quantile_of_sorted(s, 0.25);
}

IndicatorRow rolling_iqr_row() {
    return make_row<RollingIqr, InputKind::Close, ParamKind::Usize>(
        "RollingIqr", {20},
        "Q(0.75) - Q(0.25) of the last n closes")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
