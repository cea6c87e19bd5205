// Overnight and intraday returns: `overnight` is the gap of OvernightGap,
// `intraday` the close over the first open of the local date, minus 1 (0 for
// a zero open). Both come on every candle once an overnight gap exists; the
// value is the overnight figure.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/statistics/overnight_gap.hpp"

namespace plenko {

class OvernightIntradayReturn {
public:
    static constexpr std::array<std::string_view, 2> field_names{"overnight", "intraday"};

    static Expected<OvernightIntradayReturn, IndicatorError> create(std::int32_t utc_offset_minutes);
    std::optional<double> update(const Candle& candle);
    // Reported as 2 whatever the calendar makes of the first value.
    std::size_t warmup_period() const { return 2; }
    std::span<const double> field_values() const { return out_; }

private:
    explicit OvernightIntradayReturn(std::int32_t utc_offset_minutes) : tracker_(utc_offset_minutes) {}
    OvernightTracker tracker_;
    double day_open_ = 0.0;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<OvernightIntradayReturn, IndicatorError> OvernightIntradayReturn::create(
    std::int32_t utc_offset_minutes) {
    return OvernightIntradayReturn(utc_offset_minutes);
}

std::optional<double> OvernightIntradayReturn::update(const Candle& candle) {
    if (tracker_.update(candle)) day_open_ = candle.open;
    const auto overnight = tracker_.gap();
    if (!overnight) return std::nullopt;
    const double intraday = day_open_ == 0.0 ? 0.0 : candle.close / day_open_ - 1.0;
    out_ = {*overnight, intraday};
    return *overnight;
}

// Its first value waits for the dates of the data as well.
IndicatorRow overnight_intraday_return_row() {
    return with_first_value(
        make_row<OvernightIntradayReturn, InputKind::Candle, ParamKind::I32>(
            "OvernightIntradayReturn", {0},
            "overnight gap and close over the day's first open minus 1"),
        FirstValue::NotBeforeWarmup)
        .with_params({number_param("UTC offset in minutes")})
        .with_warmup("2")
        .reads_time();
}

}  // namespace plenko
