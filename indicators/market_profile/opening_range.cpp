// OpeningRange: the high and low of the first n candles (following the
// running extremes until then, frozen afterwards) and the close's distance
// from their midpoint, on every candle.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/market_profile/cores/frozen_range.hpp"

namespace plenko {

class OpeningRange {
public:
    static constexpr std::array<std::string_view, 3> field_names{"high", "low", "breakout_distance"};

    static Expected<OpeningRange, IndicatorError> create(std::size_t length) {
        // Zero is rejected because FrozenRange would then take no candle and report its initial
        // 0.0 extremes.
        if (length == 0) return unexpected(IndicatorError::zero_period());
        return OpeningRange(length);
    }

    std::optional<double> update(const Candle& candle) {
        // Updating first lets the current candle count toward the range while fewer than n candles
        // have been seen.
        range_.update(candle);
        const double high = range_.high();
        const double low = range_.low();
        // After the range freezes only the close moves this field: with a frozen high 10 and low 6
        // the midpoint is 8, so a close of 9 gives 1 and a close of 5 gives −3.
        out_ = {high, low, candle.close - safe_midpoint(high, low)};
        return out_[0];
    }
    // Every field is filled from the first candle, since length is at least 1.
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    explicit OpeningRange(std::size_t length) : range_(length) {}

    FrozenRange range_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow opening_range_row() {
    return make_row<OpeningRange, InputKind::Candle, ParamKind::Usize>(
        "OpeningRange", {5}, "high and low of the first n candles, and the close's distance from their midpoint")
        .with_params({count_param("length", "n")})
        .with_warmup("1");
}

}  // namespace plenko
