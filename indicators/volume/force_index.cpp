// ForceIndex: exponential average (seeded with the plain mean) over n of
// (close − previous close) · volume.

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Keeps the previous close and an exponential average of length n; the first candle only seeds the
// close.
class ForceIndex {
public:
    static Expected<ForceIndex, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return ForceIndex(period);
    }

    // The first candle has no previous close to difference against, so it yields nothing.
    std::optional<double> update(const Candle& c) {
        if (!has_previous_) {
            previous_close_ = c.close;
            has_previous_ = true;
            return std::nullopt;
        }
        // For example, close 10 to 12 on volume 500 gives 2 · 500 = 1000; an unchanged close gives
        // 0 whatever the volume.
        const double force = (c.close - previous_close_) * c.volume;
        // This must follow the force line, which needs the old close.
        previous_close_ = c.close;
        return average_.update(force);
    }
    // One candle more than the average's length, since the first candle yields no force term.
    std::size_t warmup_period() const { return sat_add(average_.length(), 1); }

private:
    explicit ForceIndex(std::size_t n) : average_(n) {}

    ExponentialAverage average_;
    double previous_close_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow force_index_row() {
    return make_row<ForceIndex, InputKind::Candle, ParamKind::Usize>(
        "ForceIndex", {13}, "exponential average (mean-seeded) of (close - prev close) * volume")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1")
        .reads_volume();
}

}  // namespace plenko
