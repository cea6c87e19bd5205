// Obv: on-balance volume. A running total from 0 that adds the volume of a
// candle whose close rose from the previous close and subtracts it when the
// close fell; yielded on every candle, the first one (0) included.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Obv {
public:
    static Expected<Obv, IndicatorError> create() { return Obv{}; }

    std::optional<double> update(const Candle& c) {
        if (has_previous_) {
            if (c.close > previous_close_) {
                total_ = total_ + c.volume;
            } else if (c.close < previous_close_) {
                total_ = total_ - c.volume;
            }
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

IndicatorRow obv_row() {
    return make_row<Obv, InputKind::Candle>(
        "Obv", {}, "running total from 0: + volume when the close rose, - volume when it fell")
        .with_warmup("1")
        .reads_volume();
}

}  // namespace plenko
