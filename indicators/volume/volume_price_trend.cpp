// VolumePriceTrend: running total of volume · (close − pc) / pc (the ratio
// 0 when the previous close is 0), computed as (volume · (close − pc)) / pc;
// yields from the first candle (0).

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class VolumePriceTrend {
public:
    static Expected<VolumePriceTrend, IndicatorError> create() { return VolumePriceTrend{}; }

    std::optional<double> update(const Candle& c) {
        if (has_previous_ && previous_close_ != 0.0) {
            total_ = total_ + c.volume * (c.close - previous_close_) / previous_close_;
        }
        previous_close_ = c.close;
        has_previous_ = true;
        return total_;
    }
    std::size_t warmup_period() const { return 1; }

private:
    double total_ = 0.0;
    double previous_close_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow volume_price_trend_row() {
    return make_row<VolumePriceTrend, InputKind::Candle>(
        "VolumePriceTrend", {},
        "running total of volume * (close - prev close)/prev close (0 when the previous close is 0)")
        .with_warmup("1")
        .reads_volume();
}

}  // namespace plenko
