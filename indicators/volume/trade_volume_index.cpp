// TradeVolumeIndex: running total of volume · direction from the second
// candle, the direction turning +1 when the close rose by more than the
// minimum tick, −1 when it fell by more, and staying as it was otherwise
// (0 until the first decisive move).

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TradeVolumeIndex {
public:
    static Expected<TradeVolumeIndex, IndicatorError> create(double min_tick) {
        if (!std::isfinite(min_tick) || min_tick < 0.0) {
            return unexpected(
                IndicatorError::invalid_parameter("trade volume index min_tick must be finite and non-negative"));
        }
        return TradeVolumeIndex(min_tick);
    }

    std::optional<double> update(const Candle& c) {
        if (!has_previous_) {
            previous_close_ = c.close;
            has_previous_ = true;
            return std::nullopt;
        }
        const double change = c.close - previous_close_;
        previous_close_ = c.close;
        if (change > tick_) {
            direction_ = 1.0;
        } else if (change < -tick_) {
            direction_ = -1.0;
        }
        total_ = total_ + c.volume * direction_;
        return total_;
    }
    std::size_t warmup_period() const { return 2; }

private:
    explicit TradeVolumeIndex(double min_tick) : tick_(min_tick) {}

    double tick_;
    double direction_ = 0.0;
    double total_ = 0.0;
    double previous_close_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow trade_volume_index_row() {
    return make_row<TradeVolumeIndex, InputKind::Candle, ParamKind::F64>(
        "TradeVolumeIndex", {0.5},
        "running total of volume * direction, the direction set by close changes beyond the minimum tick")
        .with_params({number_param("minimum tick").at_least(0)})
        .with_warmup("2")
        .reads_volume();
}

}  // namespace plenko
