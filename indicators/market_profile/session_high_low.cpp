// SessionHighLow: the highest high and lowest low of the current local date
// (UTC offset in minutes); a candle whose local day differs from the previous
// accepted candle's starts a new date.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/local_calendar.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class SessionHighLow {
public:
    static constexpr std::array<std::string_view, 2> field_names{"high", "low"};

    // Any offset is accepted and creation cannot fail, so no Expected is returned.
    static SessionHighLow create(std::int32_t utc_offset_minutes) { return SessionHighLow(utc_offset_minutes); }

    std::optional<double> update(const Candle& candle) {
        const std::int64_t day = calendar::local_day(candle.time, offset_);
        // The first candle, or any candle whose local day merely differs from the previous one
        // (earlier as well as later), restarts the extremes from that candle alone.
        if (!has_day_ || day != day_) {
            high_ = candle.high;
            low_ = candle.low;
        } else {
            high_ = max_keeping_numbers(high_, candle.high);
            low_ = min_keeping_numbers(low_, candle.low);
        }
        // The day is recorded after the comparison, so the next candle is checked against this
        // candle's day.
        has_day_ = true;
        day_ = day;
        out_ = {high_, low_};
        return out_[0];
    }
    // Both fields are set on the first candle, because that candle always starts a day.
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    explicit SessionHighLow(std::int32_t offset) : offset_(offset) {}

    std::int32_t offset_;
    bool has_day_ = false;
    std::int64_t day_ = 0;
    double high_ = 0.0;
    double low_ = 0.0;
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow session_high_low_row() {
    return make_row<SessionHighLow, InputKind::Candle, ParamKind::I32>(
        "SessionHighLow", {0}, "highest high and lowest low of the current local date (UTC offset in minutes)")
        .with_params({number_param("UTC offset in minutes")})
        .with_warmup("1")
        .reads_time();
}

}  // namespace plenko
