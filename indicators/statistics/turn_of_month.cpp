// Turn-of-month effect: the mean daily return (last close of a local date
// over the last close of the date before, minus 1) of the dates that are
// among the first f or the last g days of their month. A date's return is
// counted when the next date begins, so the first value can come at the
// start of the third local date.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/local_calendar.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TurnOfMonth {
public:
    static Expected<TurnOfMonth, IndicatorError> create(std::uint32_t first_days, std::uint32_t last_days,
                                                        std::int32_t utc_offset_minutes);
    std::optional<double> update(const Candle& candle);
    // Reported as 2 whatever the calendar makes of the first value.
    std::size_t warmup_period() const { return 2; }

private:
    TurnOfMonth(std::uint32_t first_days, std::uint32_t last_days, std::int32_t utc_offset_minutes);
    void close_date();

    std::uint32_t first_days_;
    std::uint32_t last_days_;
    std::int32_t offset_;
    bool has_date_ = false;
    std::int64_t day_ = 0;     // local day number of the current date
    double last_close_ = 0.0;  // of the current date
    bool has_reference_ = false;
    double reference_ = 0.0;   // last close of the date before
    double total_ = 0.0;
    std::size_t count_ = 0;
};

TurnOfMonth::TurnOfMonth(std::uint32_t first_days, std::uint32_t last_days, std::int32_t utc_offset_minutes)
    : first_days_(first_days), last_days_(last_days), offset_(utc_offset_minutes) {}

Expected<TurnOfMonth, IndicatorError> TurnOfMonth::create(std::uint32_t first_days, std::uint32_t last_days,
                                                          std::int32_t utc_offset_minutes) {
    if (first_days == 0 && last_days == 0) return unexpected(IndicatorError::zero_period());
    return TurnOfMonth(first_days, last_days, utc_offset_minutes);
}

void TurnOfMonth::close_date() {
    if (has_reference_) {
        const double ret = reference_ == 0.0 ? 0.0 : last_close_ / reference_ - 1.0;
        const calendar::CivilDate date = calendar::civil_from_days(day_);
        // Signed: g may exceed the month length, and then every day is late.
        const std::int64_t late_from = static_cast<std::int64_t>(calendar::days_in_month(date.year, date.month)) -
                                       static_cast<std::int64_t>(last_days_);
        const std::int64_t d = date.day;
        if (d <= static_cast<std::int64_t>(first_days_) || d > (late_from > 0 ? late_from : 0)) {
            total_ = total_ + ret;
            ++count_;
        }
    }
    reference_ = last_close_;
    has_reference_ = true;
}

std::optional<double> TurnOfMonth::update(const Candle& candle) {
    const std::int64_t day = calendar::local_day(candle.time, offset_);
    if (has_date_ && day != day_) close_date();
    has_date_ = true;
    day_ = day;
    last_close_ = candle.close;
    if (count_ == 0) return std::nullopt;
    return total_ / static_cast<double>(count_);
}

// Its first value waits for the dates of the data as well.
IndicatorRow turn_of_month_row() {
    return with_first_value(
        make_row<TurnOfMonth, InputKind::Candle, ParamKind::U32, ParamKind::U32, ParamKind::I32>(
            "TurnOfMonth", {1, 1, 0},
            "mean daily return of the first f and last g local days of each month"),
        FirstValue::NotBeforeWarmup)
        .with_params({number_param("first days").with_rule("not both 0"),
                      number_param("last days").with_rule("not both 0"),
                      number_param("UTC offset in minutes")})
        .with_warmup("2")
        .reads_time();
}

}  // namespace plenko
