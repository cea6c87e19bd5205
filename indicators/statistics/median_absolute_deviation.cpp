// Median of the absolute deviations of the last n closes from their median (no scale factor).
// O(log n) per bar beyond the sorted window's update.

#include <cstddef>
#include <optional>

#include "indicators/blocks/sorted_quantiles.hpp"
#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Keeps the last n closes in a SortedWindow and passes its sorted contents to a helper that takes
// the median and then the median of the absolute deviations from it.
class MedianAbsoluteDeviation {
public:
    static Expected<MedianAbsoluteDeviation, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit MedianAbsoluteDeviation(std::size_t n);
    SortedWindow window_;
};

MedianAbsoluteDeviation::MedianAbsoluteDeviation(std::size_t n) : window_(n) {}

Expected<MedianAbsoluteDeviation, IndicatorError> MedianAbsoluteDeviation::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return MedianAbsoluteDeviation(period);
}

std::optional<double> MedianAbsoluteDeviation::update(double close) {
    // window_.update keeps the contents ordered, and full() holds back any result until n closes
    // are present, matching warmup_period.
    window_.update(close);
    if (!window_.full()) return std::nullopt;
    // E.g. closes 1, 2, 3, 4, 100 have median 3, deviations 2, 1, 0, 1, 97 sorted as 0, 1, 1, 2,
    // 97, so the result is 1 and the outlier barely moves it.
    return median_absolute_deviation_of_sorted(window_.sorted());
}

IndicatorRow median_absolute_deviation_row() {
    return make_row<MedianAbsoluteDeviation, InputKind::Close, ParamKind::Usize>(
        "MedianAbsoluteDeviation", {20},
        "median of |x - median| over the last n closes (no scale factor)")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
