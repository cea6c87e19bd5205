// SessionVwap: Σ(tp · volume) / Σvolume since the first candle of the
// current trading day. A candle's day is the civil date of
// ⌊time / 1000⌋ + offset · 60 seconds (64-bit, floor division, so no
// millisecond shift can overflow); a candle whose day differs from the
// previous accepted candle's restarts both sums. Nothing while the day has
// traded no volume.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/local_calendar.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volume/cores/money_flow.hpp"

namespace plenko {

class SessionVwap {
public:
    static Expected<SessionVwap, IndicatorError> create(std::int32_t offset_minutes) {
        return SessionVwap(offset_minutes);
    }

    std::optional<double> update(const Candle& c) {
        // Distinct day numbers are distinct civil dates.
        const std::int64_t day = calendar::local_day(c.time, offset_);
        if (has_day_ && day != day_) sums_.restart();
        day_ = day;
        has_day_ = true;
        sums_.add(c);
        return sums_.value();
    }
    std::size_t warmup_period() const { return 1; }

private:
    explicit SessionVwap(std::int32_t offset_minutes) : offset_(offset_minutes) {}

    std::int32_t offset_;
    VolumeWeightedPrice sums_;
    std::int64_t day_ = 0;
    bool has_day_ = false;
};

IndicatorRow session_vwap_row() {
    return make_row<SessionVwap, InputKind::Candle, ParamKind::I32>(
        "SessionVwap", {0},
        "sum(typical price * volume)/sum(volume) since the day's first candle (time shifted by the offset in "
        "minutes); nothing while the day has no volume")
        .with_params({number_param("UTC offset in minutes")})
        .with_warmup("1")
        .reads_volume()
        .reads_time();
}

}  // namespace plenko
