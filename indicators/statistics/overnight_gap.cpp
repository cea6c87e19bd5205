/*
 * Derives each candle's local date from its time and a fixed UTC offset; at every date change the
 * tracker stores the new open over the last stored close, minus 1. OvernightGap feeds every candle
 * to the tracker and returns the stored gap, so it is empty until the first date change and then
 * repeats until the next one.
 */
#include "indicators/statistics/overnight_gap.hpp"

#include "indicators/blocks/local_calendar.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

bool OvernightTracker::update(const Candle& candle) {
    const std::int64_t day = calendar::local_day(candle.time, offset_);
    const bool new_date = !has_previous_ || day != day_;
    // The first candle only marks a new date, because a gap needs a previous close; e.g. previous
    // close 100 and open 102 give 0.02.
    if (has_previous_ && day != day_) {
        gap_ = previous_close_ == 0.0 ? 0.0 : candle.open / previous_close_ - 1.0;
    }
    has_previous_ = true;
    day_ = day;
    // The close is stored on every candle, so a gap always uses the last candle of the previous
    // date.
    previous_close_ = candle.close;
    return new_date;
}

Expected<OvernightGap, IndicatorError> OvernightGap::create(std::int32_t utc_offset_minutes) {
    return OvernightGap(utc_offset_minutes);
}

std::optional<double> OvernightGap::update(const Candle& candle) {
    tracker_.update(candle);
    return tracker_.gap();
}

// Its first value waits for the dates of the data as well.
IndicatorRow overnight_gap_row() {
    return with_first_value(
        make_row<OvernightGap, InputKind::Candle, ParamKind::I32>(
            "OvernightGap", {0},
            "open over the previous close minus 1 at each new local date"),
        FirstValue::NotBeforeWarmup)
        .with_params({number_param("UTC offset in minutes")})
        .with_warmup("2")
        .reads_time();
}

}  // namespace plenko
