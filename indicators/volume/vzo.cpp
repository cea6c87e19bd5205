// Vzo: volume zone oscillator, 100 · EMA(signed volume) / EMA(volume), the
// volume signed by the close's move from the previous close (0 when
// unchanged), both averages mean-seeded over n; 0 while the volume average
// is exactly 0.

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

// The class scores each candle's volume as buying, selling or neutral by the move of the close,
// and relates the average signed volume to the average volume.
class Vzo {
public:
    static Expected<Vzo, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Vzo(period);
    }

    std::optional<double> update(const Candle& c) {
        // The first candle only records its close and gives neither average any input, so warmup
        // is n + 1.
        if (!has_previous_) {
            previous_close_ = c.close;
            has_previous_ = true;
            return std::nullopt;
        }
        // An unchanged close adds 0 to the signed average but still adds its volume to the volume
        // average, which pulls the ratio toward 0.
        double signed_volume = 0.0;
        if (c.close > previous_close_) {
            signed_volume = c.volume;
        } else if (c.close < previous_close_) {
            signed_volume = -c.volume;
        }
        previous_close_ = c.close;
        const auto sv = signed_.update(signed_volume);
        const auto v = volume_.update(c.volume);
        // Both averages are fed on the same candles, so they become ready on the same candle.
        // Checking both keeps the dereferences guarded.
        if (!sv || !v) return std::nullopt;
        // The exact zero test avoids a division by zero: with n = 2 and volumes 0 and 0 the result
        // is 0.
        if (*v == 0.0) return 0.0;
        // Example with n = 2, a rise of volume 10 and then a fall of volume 10: the signed mean is
        // 0 and the volume mean is 10, so the result is 0.
        return 100.0 * *sv / *v;
    }
    std::size_t warmup_period() const { return sat_add(volume_.length(), 1); }

private:
    explicit Vzo(std::size_t n) : signed_(n), volume_(n) {}

    ExponentialAverage signed_;
    ExponentialAverage volume_;
    double previous_close_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow vzo_row() {
    return make_row<Vzo, InputKind::Candle, ParamKind::Usize>(
        "Vzo", {14},
        "volume zone oscillator: 100 * EMA(volume signed by the close's move)/EMA(volume), 0 without volume")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1")
        .reads_volume();
}

}  // namespace plenko
