// TpoProfile: the time-price-opportunity histogram of the last n candles
// over B bins (each candle adds 1 to every bin its range covers), kept as the
// member's state; it reports the window's low (price_low) and high
// (price_high).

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

class TpoProfile {
public:
    static constexpr std::array<std::string_view, 2> field_names{"price_low", "price_high"};

    static Expected<TpoProfile, IndicatorError> create(std::size_t window, std::size_t bins);

    std::optional<double> update(const Candle& candle);
    std::size_t warmup_period() const { return window_.length(); }
    std::span<const double> field_values() const { return out_; }
    // The current histogram (empty before the window fills).
    std::span<const double> profile() const { return histogram_.bins(); }

private:
    TpoProfile(std::size_t window, std::size_t bins) : window_(window), histogram_(bins) {}

    RingWindow<Candle> window_;
    ProfileHistogram histogram_;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<TpoProfile, IndicatorError> TpoProfile::create(std::size_t window, std::size_t bins) {
    if (auto ok = check_window_and_bins(window, bins); !ok) return unexpected(ok.error());
    if (auto ok = check_bin_bound(bins); !ok) return unexpected(ok.error());
    return TpoProfile(window, bins);
}

std::optional<double> TpoProfile::update(const Candle& candle) {
    window_.push(candle);
    if (!window_.full()) return std::nullopt;
    histogram_.build([&](auto&& f) { window_.for_each(f); }, ProfileKind::Tpo);
    out_ = {histogram_.low(), histogram_.high()};
    return out_[0];
}

IndicatorRow tpo_profile_row() {
    return make_row<TpoProfile, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "TpoProfile", {20, 24}, "time-price-opportunity histogram of the last n candles over B bins; reports the window low and high")
        .with_params({count_param("window", "n"), window_param("bins", "B")})
        .with_warmup("n");
}

}  // namespace plenko
