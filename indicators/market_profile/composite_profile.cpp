// CompositeProfile: over the volume histogram of the last n candles in B
// bins, the centres of the point of control's bin (poc) and of the value
// area's top (vah) and bottom (val) bins.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/market_profile/cores/profile_checks.hpp"
#include "indicators/market_profile/cores/profile_histogram.hpp"
#include "indicators/market_profile/cores/value_area.hpp"

namespace plenko {

// Keeps the last n whole candles and, once the ring is full, rebuilds the shared histogram from
// all of them on every update, then reads the point of control and value area off it; nothing
// carries over between bars except the ring itself.
class CompositeProfile {
public:
    static constexpr std::array<std::string_view, 3> field_names{"poc", "vah", "val"};

    static Expected<CompositeProfile, IndicatorError> create(std::size_t window, std::size_t bins, double pct);

    std::optional<double> update(const Candle& candle);
    std::size_t warmup_period() const { return window_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    CompositeProfile(std::size_t window, std::size_t bins, double pct)
        : window_(window), histogram_(bins), pct_(pct) {}

    RingWindow<Candle> window_;
    ProfileHistogram histogram_;
    double pct_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

// Checks run in a fixed order: window and bins first, then the fraction, then the bin bound, and
// the first failure is returned.
Expected<CompositeProfile, IndicatorError> CompositeProfile::create(std::size_t window, std::size_t bins, double pct) {
    if (auto ok = check_window_and_bins(window, bins); !ok) return unexpected(ok.error());
    // Written as a negation so a NaN fraction also fails, because both comparisons are false for
    // NaN; 0 is rejected while 1 is accepted.
    if (!(pct > 0.0 && pct <= 1.0)) {
        return unexpected(IndicatorError::invalid_parameter("value_area_pct must be in (0, 1]"));
    }
    if (auto ok = check_bin_bound(bins); !ok) return unexpected(ok.error());
    return CompositeProfile(window, bins, pct);
}

std::optional<double> CompositeProfile::update(const Candle& candle) {
    window_.push(candle);
    if (!window_.full()) return std::nullopt;
    // The lambda hands window_.for_each to the builder, so the histogram is built from scratch on
    // each bar, oldest candle first, at a cost proportional to n.
    histogram_.build([&](auto&& f) { window_.for_each(f); }, ProfileKind::Volume);
    const std::size_t poc = histogram_.poc();
    // The value area is derived from the freshly built bins around the point of control, using the
    // fraction checked at creation.
    const ValueAreaBins area = value_area(histogram_.bins(), poc, pct_);
    // The order poc, vah, val matches field_names, and the returned value is the poc centre.
    out_ = {histogram_.centre(poc), histogram_.centre(area.upper), histogram_.centre(area.lower)};
    return out_[0];
}

// Defaults are 20 candles, 24 bins and a 0.7 fraction, and the row is flagged as reading volume
// because the histogram is volume-weighted.
IndicatorRow composite_profile_row() {
    return make_row<CompositeProfile, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::F64>(
        "CompositeProfile", {20, 24, 0.7},
        "bin centres of the point of control and value area of the volume histogram of the last n candles")
        .with_params({count_param("window", "n"),
                      window_param("bins", "B"),
                      number_param("value-area fraction").above(0).at_most(1)})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko
