// Seasonal z-score: the bar return (close over the previous close, minus 1)
// standardised against the earlier returns of the same local hour of day
// (24 running Welford accumulators). No value until that hour holds at least
// two returns.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/local_calendar.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class SeasonalZScore {
public:
    static Expected<SeasonalZScore, IndicatorError> create(std::int32_t utc_offset_minutes);
    std::optional<double> update(const Candle& candle);
    // Reported as 2 whatever the calendar makes of the first value.
    std::size_t warmup_period() const { return 2; }

private:
    explicit SeasonalZScore(std::int32_t utc_offset_minutes) : offset_(utc_offset_minutes) {}

    struct Welford {
        std::size_t count = 0;
        double mean = 0.0;
        double m2 = 0.0;  // sum of squared deviations from the mean
    };

    std::int32_t offset_;
    bool has_previous_ = false;
    double previous_close_ = 0.0;
    std::array<Welford, 24> hours_{};
};

Expected<SeasonalZScore, IndicatorError> SeasonalZScore::create(std::int32_t utc_offset_minutes) {
    return SeasonalZScore(utc_offset_minutes);
}

std::optional<double> SeasonalZScore::update(const Candle& candle) {
    if (!has_previous_) {
        has_previous_ = true;
        previous_close_ = candle.close;
        return std::nullopt;
    }
    const double r = previous_close_ == 0.0 ? 0.0 : candle.close / previous_close_ - 1.0;
    previous_close_ = candle.close;
    Welford& hour = hours_[static_cast<std::size_t>(calendar::local_hour(candle.time, offset_))];
    std::optional<double> z;
    if (hour.count >= 2) {
        const double variance = hour.m2 / static_cast<double>(hour.count - 1);
        z = variance > 0.0 ? (r - hour.mean) / std::sqrt(variance) : 0.0;
    }
    // The return joins its hour only after it was scored against the others.
    const double old_mean = hour.mean;
    ++hour.count;
    hour.mean = hour.mean + (r - hour.mean) / static_cast<double>(hour.count);
    hour.m2 = hour.m2 + (r - hour.mean) * (r - old_mean);
    return z;
}

// Its first value waits for the dates of the data as well.
IndicatorRow seasonal_z_score_row() {
    return with_first_value(
        make_row<SeasonalZScore, InputKind::Candle, ParamKind::I32>(
            "SeasonalZScore", {0},
            "z-score of the bar return among the earlier returns of its local hour"),
        FirstValue::NotBeforeWarmup)
        .with_params({number_param("UTC offset in minutes")})
        .with_warmup("2")
        .reads_time();
}

}  // namespace plenko
