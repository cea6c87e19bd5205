// EaseOfMovement: plain mean over n of
// (mid − previous mid) · (high − low) · 100000000 / volume, mid the
// overflow-safe midpoint of high and low; a candle without volume
// contributes 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Holds only the previous midpoint and a plain average of length n; each candle after the first
// feeds one term to that average.
class EaseOfMovement {
public:
    static Expected<EaseOfMovement, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return EaseOfMovement(period);
    }

    std::optional<double> update(const Candle& c) {
        const double mid = safe_midpoint(c.high, c.low);
        // The first candle has no previous midpoint, so it only seeds one and yields nothing; this
        // is why the warmup is n + 1.
        if (!has_previous_) {
            previous_mid_ = mid;
            has_previous_ = true;
            return std::nullopt;
        }
        // For example, mid 10 to 11, high − low 2 and volume 4e8 give 1 · 2 · 1e8 / 4e8 = 0.5. A
        // candle without volume still feeds a 0 term, so it counts toward the n candles.
        const double emv = c.volume == 0.0 ? 0.0 : (mid - previous_mid_) * (c.high - c.low) * 100000000.0 / c.volume;
        // This must come after the term is computed, because the term needs the old midpoint.
        previous_mid_ = mid;
        return average_.update(emv);
    }
    std::size_t warmup_period() const { return sat_add(average_.length(), 1); }

private:
    explicit EaseOfMovement(std::size_t n) : average_(n) {}

    SimpleAverage average_;
    double previous_mid_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow ease_of_movement_row() {
    return make_row<EaseOfMovement, InputKind::Candle, ParamKind::Usize>(
        "EaseOfMovement", {14},
        "plain mean over n of (mid - prev mid) * (high - low) * 1e8 / volume (0 without volume)")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1")
        .reads_volume();
}

}  // namespace plenko
