// ValueArea: over the volume histogram of the last n candles in B bins, the
// point of control's centre (poc), the upper edge of the value area's top
// bin (vah) and the lower edge of its bottom bin (val); all three are the
// window low when the window has no range.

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

class ValueArea {
public:
    static constexpr std::array<std::string_view, 3> field_names{"poc", "vah", "val"};

    static Expected<ValueArea, IndicatorError> create(std::size_t window, std::size_t bins, double pct);

    std::optional<double> update(const Candle& candle);
    std::size_t warmup_period() const { return window_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    // The fraction is stored unchanged and used on every bar as the value area's target share of
    // the total volume.
    ValueArea(std::size_t window, std::size_t bins, double pct) : window_(window), histogram_(bins), pct_(pct) {}

    RingWindow<Candle> window_;
    ProfileHistogram histogram_;
    double pct_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<ValueArea, IndicatorError> ValueArea::create(std::size_t window, std::size_t bins, double pct) {
    if (auto ok = check_window_and_bins(window, bins); !ok) return unexpected(ok.error());
    // A NaN fraction also fails here, since both comparisons are false for it.
    if (!(pct > 0.0 && pct <= 1.0)) return unexpected(IndicatorError::invalid_period("value_area_pct must be in (0, 1]"));
    if (auto ok = check_bin_bound(bins); !ok) return unexpected(ok.error());
    return ValueArea(window, bins, pct);
}

std::optional<double> ValueArea::update(const Candle& candle) {
    window_.push(candle);
    if (!window_.full()) return std::nullopt;
    histogram_.build([&](auto&& f) { window_.for_each(f); }, ProfileKind::Volume);
    const double lo = histogram_.low();
    // The negated test also catches a NaN range, not only a flat window. In these cases every
    // price sits in bin 0, so all three fields report the window low.
    if (!(histogram_.range() > 0.0)) {
        out_ = {lo, lo, lo};
        return lo;
    }
    const std::size_t poc = histogram_.poc();
    // With bins [1, 4, 2, 3] and pct 0.7, the total is 10 and the target 7. From poc 1 (acc 4),
    // the bin above (2) beats the bin below (1), so acc becomes 6. Bin 3 (3) again beats bin 0
    // (1), so acc becomes 9 and the area is bins 1 to 3.
    const ValueAreaBins area = value_area(histogram_.bins(), poc, pct_);
    // Edges are taken as whole bins: in the example, vah is upper_edge(3), the window high, and
    // val is lo + w.
    out_ = {histogram_.centre(poc), histogram_.upper_edge(area.upper), histogram_.lower_edge(area.lower)};
    return out_[0];
}

IndicatorRow value_area_row() {
    // The defaults are a 20-candle window, 24 bins and a 0.7 value-area fraction.
    return make_row<ValueArea, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::F64>(
        "ValueArea", {20, 24, 0.7},
        "point of control and value-area edges of the volume histogram of the last n candles over B bins")
        .with_params({count_param("window", "n"),
                      window_param("bins", "B"),
                      number_param("value-area fraction").above(0).at_most(1)})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko
