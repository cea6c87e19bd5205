// AverageDailyRange: mean high − low of the last n finished calendar days.
// A candle's date is that of ⌊time / 1000⌋ + offset · 60 seconds (64-bit,
// floor division, so times before the epoch fall on the right date and no
// millisecond shift can overflow). Every candle from the first date change
// on yields the mean over the finished days held so far (1 to n of them).

#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/local_calendar.hpp"
#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class AverageDailyRange {
public:
    static Expected<AverageDailyRange, IndicatorError> create(std::size_t days, std::int32_t offset_minutes);

    std::optional<double> update(const Candle& c);
    // The earliest possible first value: the second candle opening a new
    // date. On intraday data the first value comes later.
    std::size_t warmup_period() const { return 2; }

private:
    AverageDailyRange(std::size_t days, std::int32_t offset_minutes) : ranges_(days), offset_(offset_minutes) {}

    SimpleAverage ranges_;  // used for its ring and running sum
    std::int32_t offset_;
    bool has_day_ = false;
    std::int64_t day_ = 0;
    double day_high_ = 0.0;
    double day_low_ = 0.0;
};

Expected<AverageDailyRange, IndicatorError> AverageDailyRange::create(std::size_t days,
                                                                      std::int32_t offset_minutes) {
    if (auto ok = check_period(days); !ok) return unexpected(ok.error());
    return AverageDailyRange(days, offset_minutes);
}

std::optional<double> AverageDailyRange::update(const Candle& c) {
    // Distinct day numbers are distinct civil dates, so the number itself
    // tells a new date.
    const std::int64_t day = calendar::local_day(c.time, offset_);
    if (!has_day_ || day != day_) {
        if (has_day_) ranges_.update(day_high_ - day_low_);
        has_day_ = true;
        day_ = day;
        day_high_ = c.high;
        day_low_ = c.low;
    } else {
        day_high_ = max_keeping_numbers(day_high_, c.high);
        day_low_ = min_keeping_numbers(day_low_, c.low);
    }
    const std::size_t held = ranges_.window().size();
    if (held == 0) return std::nullopt;
    return ranges_.sum() / static_cast<double>(held);
}

// Its first value waits for the dates of the data as well.
IndicatorRow average_daily_range_row() {
    return with_first_value(
        make_row<AverageDailyRange, InputKind::Candle, ParamKind::Usize, ParamKind::I32>(
            "AverageDailyRange", {14, 0},
            "mean high - low of the last n finished dates (time shifted by the offset in minutes); from the first date change"),
        FirstValue::NotBeforeWarmup)
        .with_params({window_param("days", "n"), number_param("UTC offset in minutes")})
        .with_warmup("2")
        .reads_time();
}

}  // namespace plenko
