// QuartileBands: over the sorted window of the last n closes, upper = the
// 0.75 quantile, middle = the 0.5 quantile, lower = the 0.25 quantile, each
// interpolated linearly at position q·(n − 1).

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Holds the last n closes in a SortedWindow. Once the window is full, each update caches the three
// quantiles; update returns the upper one, and field_values exposes all three.
class QuartileBands {
public:
    static constexpr std::array<std::string_view, 3> field_names{"upper", "middle", "lower"};

    static Expected<QuartileBands, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    explicit QuartileBands(std::size_t n) : window_(n) {}

    SortedWindow window_;
    // Stays NaN until the window first fills, so field_values reads NaN throughout warmup.
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<QuartileBands, IndicatorError> QuartileBands::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return QuartileBands(period);
}

std::optional<double> QuartileBands::update(double close) {
    window_.update(close);
    // Nothing is returned for the first n − 1 closes; with the default n = 20, the first value
    // comes on the 20th close.
    if (!window_.full()) return std::nullopt;
    // All three quantiles are recomputed from the same sorted window on every full update.
    out_ = {window_.quantile(0.75), window_.quantile(0.5), window_.quantile(0.25)};
    return out_[0];
}

IndicatorRow quartile_bands_row() {
    return make_row<QuartileBands, InputKind::Close, ParamKind::Usize>(
        "QuartileBands", {20},
        "0.75, 0.5 and 0.25 quantiles of the last n closes, linearly interpolated")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
