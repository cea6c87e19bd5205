// BomarBands, published definition: SMA(n) ± the smallest half-width that holds the coverage fraction of the last n closes.
//
// BomarBands: middle = simple average of the last n closes; the half-width is
// the smallest distance from the middle that holds the coverage fraction of
// those closes, i.e. the coverage quantile (linear interpolation at
// coverage·(n − 1)) of |close − middle| over the window; upper/lower =
// middle ± that width.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/sorted_quantiles.hpp"
#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class BomarBands {
public:
    static constexpr std::array<std::string_view, 3> field_names{"upper", "middle", "lower"};

    static Expected<BomarBands, IndicatorError> create(std::size_t period, double coverage);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    BomarBands(std::size_t n, double coverage) : sma_(n), window_(n), coverage_(coverage) {}

    SimpleAverage sma_;
    SortedWindow window_;
    double coverage_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<BomarBands, IndicatorError> BomarBands::create(std::size_t period, double coverage) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (!std::isfinite(coverage) || !(coverage > 0.0) || !(coverage <= 1.0)) {
        return unexpected(
            IndicatorError::invalid_parameter("bomar bands coverage must be a finite value in (0.0, 1.0]"));
    }
    return BomarBands(period, coverage);
}

std::optional<double> BomarBands::update(double close) {
    const auto middle = sma_.update(close);
    window_.update(close);
    if (!middle) return std::nullopt;
    // The distances of the sorted closes from the middle form two ascending
    // runs (below and from the middle outwards); their order statistics are
    // found by bisection without sorting the distances.
    const std::span<const double> s = window_.sorted();
    const std::size_t m = s.size();
    const double c = *middle;
    const auto split = static_cast<std::size_t>(std::lower_bound(s.begin(), s.end(), c) - s.begin());
    const double r = static_cast<double>(m - 1) * coverage_;
    const double fi = std::floor(r);
    const std::size_t i = clamp_to_count(fi);  // in [0, m − 1]: coverage is in (0, 1]
    double width = 0.0;
    if (i >= m - 1) {
        width = detail::kth_abs_deviation(s, split, c, m - 1);
    } else {
        const double lo = detail::kth_abs_deviation(s, split, c, i);
        const double hi = detail::kth_abs_deviation(s, split, c, i + 1);
        width = lo + (hi - lo) * (r - fi);
    }
    out_ = {c + width, c, c - width};
    return out_[0];
}

IndicatorRow bomar_bands_row() {
    return make_row<BomarBands, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "BomarBands", {20, 0.85},
        "SMA(n) ± the coverage quantile of |close - SMA| over the last n closes")
        .with_params({window_param("period", "n"), number_param("coverage", "coverage").above(0).at_most(1)})
        .with_warmup("n");
}

}  // namespace plenko
