// SinglePrints: the number of bins of the TPO histogram of the last n
// candles in B bins that exactly one candle reaches.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/market_profile/cores/profile_checks.hpp"
#include "indicators/market_profile/cores/profile_histogram.hpp"

namespace plenko {

class SinglePrints {
public:
    static Expected<SinglePrints, IndicatorError> create(std::size_t window, std::size_t bins);

    std::optional<double> update(const Candle& candle);
    std::size_t warmup_period() const { return window_.length(); }

private:
    SinglePrints(std::size_t window, std::size_t bins) : window_(window), histogram_(bins) {}

    RingWindow<Candle> window_;
    ProfileHistogram histogram_;
};

Expected<SinglePrints, IndicatorError> SinglePrints::create(std::size_t window, std::size_t bins) {
    // The zero checks run before the upper bin bound, so a zero bin count reports the zero-period
    // error.
    if (auto ok = check_window_and_bins(window, bins); !ok) return unexpected(ok.error());
    if (auto ok = check_bin_bound(bins); !ok) return unexpected(ok.error());
    return SinglePrints(window, bins);
}

std::optional<double> SinglePrints::update(const Candle& candle) {
    window_.push(candle);
    // Nothing is reported until the window holds n candles.
    if (!window_.full()) return std::nullopt;
    // In a TPO histogram each candle adds exactly 1.0 to each bin it covers, so every bin holds a
    // small whole count and the exact comparison with 1.0 below is reliable.
    histogram_.build([&](auto&& f) { window_.for_each(f); }, ProfileKind::Tpo);
    std::size_t singles = 0;
    for (const double b : histogram_.bins()) {
        // With B = 4 and candles covering bins {0,1}, {1} and {1,2,3}, the bins are [1, 3, 1, 1],
        // so 3 is reported. In a flat window every candle lands in bin 0, so the result is 1 only
        // when n is 1.
        if (b == 1.0) ++singles;
    }
    return static_cast<double>(singles);
}

IndicatorRow single_prints_row() {
    return make_row<SinglePrints, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "SinglePrints", {20, 24}, "number of TPO bins of the last n candles reached by exactly one candle")
        .with_params({count_param("window", "n"), window_param("bins", "B")})
        .with_warmup("n");
}

}  // namespace plenko
