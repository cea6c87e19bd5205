// HighLowVolumeNodes: over the volume histogram of the last n candles in B
// bins, the centre of the point of control (hvn) and of the bin with the
// smallest strictly positive volume, the lowest on ties (lvn; hvn when no
// bin has volume); both are the window low when the window has no range.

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

namespace plenko {

class HighLowVolumeNodes {
public:
    static constexpr std::array<std::string_view, 2> field_names{"hvn", "lvn"};

    static Expected<HighLowVolumeNodes, IndicatorError> create(std::size_t window, std::size_t bins);

    std::optional<double> update(const Candle& candle);
    std::size_t warmup_period() const { return window_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    HighLowVolumeNodes(std::size_t window, std::size_t bins) : window_(window), histogram_(bins) {}

    RingWindow<Candle> window_;
    ProfileHistogram histogram_;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<HighLowVolumeNodes, IndicatorError> HighLowVolumeNodes::create(std::size_t window, std::size_t bins) {
    if (auto ok = check_window_and_bins(window, bins); !ok) return unexpected(ok.error());
    if (auto ok = check_bin_bound(bins); !ok) return unexpected(ok.error());
    return HighLowVolumeNodes(window, bins);
}

std::optional<double> HighLowVolumeNodes::update(const Candle& candle) {
    window_.push(candle);
    if (!window_.full()) return std::nullopt;
    histogram_.build([&](auto&& f) { window_.for_each(f); }, ProfileKind::Volume);
    const double lo = histogram_.low();
    if (!(histogram_.range() > 0.0)) {
        out_ = {lo, lo};
        return lo;
    }
    const std::span<const double> bins = histogram_.bins();
    const std::size_t poc = histogram_.poc();
    std::size_t thinnest = bins.size();  // none yet
    for (std::size_t i = 0; i < bins.size(); ++i) {
        if (bins[i] > 0.0 && (thinnest == bins.size() || bins[i] < bins[thinnest])) thinnest = i;
    }
    const double hvn = histogram_.centre(poc);
    out_ = {hvn, thinnest == bins.size() ? hvn : histogram_.centre(thinnest)};
    return out_[0];
}

IndicatorRow high_low_volume_nodes_row() {
    return make_row<HighLowVolumeNodes, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "HighLowVolumeNodes", {20, 24},
        "centres of the fullest and of the thinnest traded bin of the volume histogram of the last n candles")
        .with_params({count_param("window", "n"), window_param("bins", "B")})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko
