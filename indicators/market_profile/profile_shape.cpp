// ProfileShape: where the point of control c of the volume histogram of the
// last n candles in B bins lies: 1 in the upper third (c ≥ B − B/3), −1 in
// the lower third (c < B/3), 0 between (integer division).

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/market_profile/cores/profile_histogram.hpp"

namespace plenko {

class ProfileShape {
public:
    static Expected<ProfileShape, IndicatorError> create(std::size_t window, std::size_t bins);

    std::optional<double> update(const Candle& candle);
    std::size_t warmup_period() const { return window_.length(); }

private:
    // The bin count is kept here as well, because the histogram exposes no accessor for it.
    ProfileShape(std::size_t window, std::size_t bins) : window_(window), histogram_(bins), bins_(bins) {}

    RingWindow<Candle> window_;
    ProfileHistogram histogram_;
    std::size_t bins_;
};

Expected<ProfileShape, IndicatorError> ProfileShape::create(std::size_t window, std::size_t bins) {
    if (auto ok = check_period(window); !ok) return unexpected(ok.error());
    // With fewer than 3 bins, B/3 is 0, so both thirds would be empty and every result would be 0.
    if (bins < 3) return unexpected(IndicatorError::invalid_period("profile shape needs bins >= 3"));
    if (bins > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    return ProfileShape(window, bins);
}

std::optional<double> ProfileShape::update(const Candle& candle) {
    window_.push(candle);
    if (!window_.full()) return std::nullopt;
    // The histogram is rebuilt from the whole window on every bar once the window is full.
    histogram_.build([&](auto&& f) { window_.for_each(f); }, ProfileKind::Volume);
    // Ties go to the lowest bin. When all bins are empty, as when every candle in the window has
    // zero volume, c is 0 and the result is −1; a flat window also puts everything in bin 0.
    const std::size_t c = histogram_.poc();
    const std::size_t third = bins_ / 3;
    // With B = 24, third is 8: c ≥ 16 gives 1, c < 8 gives −1 and bins 8 to 15 give 0. With B =
    // 10, third is 3: c ≥ 7 gives 1, c < 3 gives −1, and the middle holds four bins.
    if (c >= bins_ - third) return 1.0;
    if (c < third) return -1.0;
    return 0.0;
}

IndicatorRow profile_shape_row() {
    return make_row<ProfileShape, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "ProfileShape", {20, 24},
        "1, -1 or 0 as the volume point of control of the last n candles lies in the upper, lower or middle third")
        .with_params({window_param("window", "n"), window_param("bins", "B").at_least(3)})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko
