// MedianChannel, published definition: the median of the last n closes ± k·their unscaled median absolute deviation from it.
//
// MedianChannel: middle = median of the last n closes; upper/lower = middle ±
// k times the median absolute deviation from that median (raw, no
// normal-consistency factor).

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/sorted_quantiles.hpp"
#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class MedianChannel {
public:
    static constexpr std::array<std::string_view, 3> field_names{"upper", "middle", "lower"};

    static Expected<MedianChannel, IndicatorError> create(std::size_t period, double k);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    MedianChannel(std::size_t n, double k) : window_(n), k_(k) {}

    SortedWindow window_;
    double k_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<MedianChannel, IndicatorError> MedianChannel::create(std::size_t period, double k) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return MedianChannel(period, k);
}

std::optional<double> MedianChannel::update(double close) {
    window_.update(close);
    if (!window_.full()) return std::nullopt;
    const double middle = window_.median();
    const double width = k_ * median_absolute_deviation_of_sorted(window_.sorted());
    out_ = {middle + width, middle, middle - width};
    return out_[0];
}

IndicatorRow median_channel_row() {
    return make_row<MedianChannel, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "MedianChannel", {20, 2},
        "median ± k·median absolute deviation (unscaled) of the last n closes")
        .with_params({window_param("period", "n"), number_param("multiplier", "k")})
        .with_warmup("n");
}

}  // namespace plenko
