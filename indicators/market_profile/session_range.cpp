// SessionRange: the high − low range so far today of the three local
// sessions, hours 0-7 (asia), 8-15 (eu) and 16-23 (us), under a UTC offset
// in minutes; 0 for a session without a candle yet today. A candle whose
// local day differs from the previous accepted candle's empties all three.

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

namespace {

struct SessionExtremes {
    bool seen = false;
    double high = 0.0;
    double low = 0.0;

    void widen(const Candle& c) {
        high = seen ? max_keeping_numbers(high, c.high) : c.high;
        low = seen ? min_keeping_numbers(low, c.low) : c.low;
        seen = true;
    }
    double range() const { return seen ? high - low : 0.0; }
};

}  // namespace

class SessionRange {
public:
    static constexpr std::array<std::string_view, 3> field_names{"asia", "eu", "us"};

    static SessionRange create(std::int32_t utc_offset_minutes) { return SessionRange(utc_offset_minutes); }

    std::optional<double> update(const Candle& candle) {
        const std::int64_t day = calendar::local_day(candle.time, offset_);
        if (!has_day_ || day != day_) sessions_ = {};
        has_day_ = true;
        day_ = day;
        const int hour = calendar::local_hour(candle.time, offset_);
        sessions_[static_cast<std::size_t>(hour / 8)].widen(candle);
        out_ = {sessions_[0].range(), sessions_[1].range(), sessions_[2].range()};
        return out_[0];
    }
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    explicit SessionRange(std::int32_t offset) : offset_(offset) {}

    std::int32_t offset_;
    bool has_day_ = false;
    std::int64_t day_ = 0;
    std::array<SessionExtremes, 3> sessions_{};
    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow session_range_row() {
    return make_row<SessionRange, InputKind::Candle, ParamKind::I32>(
        "SessionRange", {0}, "today's high - low range of the asian (0-7 h), european (8-15 h) and us (16-23 h) local sessions")
        .with_params({number_param("UTC offset in minutes")})
        .with_warmup("1")
        .reads_time();
}

}  // namespace plenko
