// BetterVolume: classifies each candle against the n − 1 before it: 4 when
// its range·volume is the highest and its volume/range too (churn), ±3 when
// only its range·volume is the highest (+ for close ≥ open), 2 on churn
// alone, 1 when its volume is the lowest, else 0. Comparisons are strict,
// churn needs a range above 0 and only counts earlier candles with a range
// above 0, and a comparison against no earlier candle never holds.

#include <cstddef>
#include <limits>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

struct VolumeShape {
    double volume;
    double range_volume;      // range · volume
    double volume_per_range;  // volume / range, kNone without range
};

}  // namespace

class BetterVolume {
public:
    static Expected<BetterVolume, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return BetterVolume(period);
    }

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return period_; }

private:
    explicit BetterVolume(std::size_t n) : earlier_(n - 1), period_(n) {}

    RingWindow<VolumeShape> earlier_;  // the n − 1 candles before the current one
    std::size_t period_;
    std::size_t seen_ = 0;  // accepted candles, counted up to n
};

std::optional<double> BetterVolume::update(const Candle& c) {
    const double range = c.high - c.low;
    const VolumeShape now{c.volume, range * c.volume, range > 0.0 ? c.volume / range : kNone};
    if (seen_ < period_) ++seen_;
    const bool ready = seen_ == period_;
    double lowest_volume = std::numeric_limits<double>::infinity();
    double highest_range_volume = kNone;
    double highest_volume_per_range = kNone;
    if (ready) {
        earlier_.for_each([&](const VolumeShape& e) {
            if (e.volume < lowest_volume) lowest_volume = e.volume;
            if (e.range_volume > highest_range_volume) highest_range_volume = e.range_volume;
            if (e.volume_per_range > highest_volume_per_range) highest_volume_per_range = e.volume_per_range;
        });
    }
    earlier_.push(now);
    if (!ready) return std::nullopt;
    const bool any_earlier = earlier_.length() > 0;  // false only for n = 1
    const bool churn = range > 0.0 && highest_volume_per_range != kNone && now.volume_per_range > highest_volume_per_range;
    if (any_earlier && now.range_volume > highest_range_volume) {
        if (churn) return 4.0;
        return c.close >= c.open ? 3.0 : -3.0;
    }
    if (churn) return 2.0;
    if (any_earlier && now.volume < lowest_volume) return 1.0;
    return 0.0;
}

IndicatorRow better_volume_row() {
    return make_row<BetterVolume, InputKind::Candle, ParamKind::Usize>(
        "BetterVolume", {20},
        "volume class against the n - 1 earlier candles: 4 climax churn, +-3 climax, 2 churn, 1 low volume, 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko
