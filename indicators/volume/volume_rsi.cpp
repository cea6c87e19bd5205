// VolumeRsi: relative strength index of the volume series. Rises and falls
// of the volume from the previous candle are Wilder-smoothed over n (seeded
// with their mean, then (x + (n − 1)·s) / n); the value is
// 100·gain / (gain + loss), or 50 when both are 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/wilder_smoothing.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class VolumeRsi {
public:
    static Expected<VolumeRsi, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return VolumeRsi(period);
    }

    std::optional<double> update(const Candle& c) {
        if (!has_previous_) {
            previous_volume_ = c.volume;
            has_previous_ = true;
            return std::nullopt;
        }
        const double delta = c.volume - previous_volume_;
        previous_volume_ = c.volume;
        const auto gain = gains_.update(delta > 0.0 ? delta : 0.0);
        const auto loss = losses_.update(delta < 0.0 ? -delta : 0.0);
        if (!gain || !loss) return std::nullopt;
        const double total = *gain + *loss;
        if (total == 0.0) return 50.0;
        return 100.0 * *gain / total;
    }
    std::size_t warmup_period() const { return sat_add(gains_.length(), 1); }

private:
    explicit VolumeRsi(std::size_t n) : gains_(n), losses_(n) {}

    WilderSmoothing gains_;
    WilderSmoothing losses_;
    double previous_volume_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow volume_rsi_row() {
    return make_row<VolumeRsi, InputKind::Candle, ParamKind::Usize>(
        "VolumeRsi", {14},
        "RSI of the volume: 100*gain/(gain + loss) of Wilder-smoothed volume rises and falls, 50 when both are 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1")
        .reads_volume();
}

}  // namespace plenko
