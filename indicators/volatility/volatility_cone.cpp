// VolatilityCone, published definition (Burghardt–Lane): the rolling sample sigma of log returns and its range and rank over the lookback.
//
// VolatilityCone (Burghardt–Lane): the sample standard deviation of the log
// close-to-close returns over `window` candles (not annualised) is collected
// over the last `lookback` values; current = the newest, min, median and max
// over the collection, percentile = 100·(count below current + ½·count
// equal)/count. Candles whose close is not above 0 are skipped.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/cores/log_returns.hpp"

namespace plenko {

class VolatilityCone {
public:
    static constexpr std::array<std::string_view, 5> field_names{"current", "min", "median", "max", "percentile"};

    static Expected<VolatilityCone, IndicatorError> create(std::size_t window, std::size_t lookback);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return sat_add(returns_.length(), collected_.length()); }
    std::span<const double> field_values() const { return out_; }

private:
    VolatilityCone(std::size_t window, std::size_t lookback) : returns_(window), collected_(lookback) {}

    LogReturns feed_;
    ShiftedMoments<2> returns_;
    SortedWindow collected_;
    std::array<double, 5> out_{NAN, NAN, NAN, NAN, NAN};
};

Expected<VolatilityCone, IndicatorError> VolatilityCone::create(std::size_t window, std::size_t lookback) {
    if (auto ok = check_period(window); !ok) return unexpected(ok.error());
    if (auto ok = check_period(lookback); !ok) return unexpected(ok.error());
    if (window < 2 || lookback < 2) {
        return unexpected(IndicatorError::invalid_period("volatility cone window and lookback must both be >= 2"));
    }
    return VolatilityCone(window, lookback);
}

std::optional<double> VolatilityCone::update(const Candle& c) {
    const auto r = feed_.update(c.close);
    if (!r) return std::nullopt;
    returns_.push(*r);
    if (!returns_.full()) return std::nullopt;
    const double current = std::sqrt(returns_.sample_variance());
    collected_.update(current);
    if (!collected_.full()) return std::nullopt;
    const std::span<const double> s = collected_.sorted();
    const auto below = std::lower_bound(s.begin(), s.end(), current);
    const auto above = std::upper_bound(below, s.end(), current);
    const double count = static_cast<double>(s.size());
    const double rank = static_cast<double>(below - s.begin()) + 0.5 * static_cast<double>(above - below);
    out_ = {current, collected_.min(), collected_.median(), collected_.max(), 100.0 * rank / count};
    return out_[0];
}

IndicatorRow volatility_cone_row() {
    return make_row<VolatilityCone, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "VolatilityCone", {20, 100},
        "sample sigma of log returns over the window, with min, median, max and percentile over the lookback")
        .with_params({window_param("window", "window").at_least(2), window_param("lookback", "lookback").at_least(2)})
        .with_warmup("window + lookback");
}

}  // namespace plenko
