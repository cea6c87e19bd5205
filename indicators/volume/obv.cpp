// Obv: on-balance volume. A running total from 0 that adds the volume of a
// candle whose close rose from the previous close and subtracts it when the
// close fell; yielded on every candle, the first one (0) included.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/core/batch_run.hpp"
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
    // The same totals without a branch on the direction of the close (it
    // changes about every other candle): the total starts at +0.0 and so is
    // never −0.0, adding ±0.0 to it leaves its bits as they were, and
    // subtracting v is adding −v = v·(−1).
    void update_run(const CandleRun& bars, std::size_t count, const RunOutput& out) {
        double* const value = out.value;
        std::uint8_t* const has = out.has;
        const auto step = [&](std::size_t k) {
            write_result(
                value, has, k,
                update(Candle{0, 0.0, 0.0, 0.0, bars.close[k], bars.volume != nullptr ? bars.volume[k] : 0.0}));
        };
        if (bars.volume == nullptr) {
            warm_up(
                count, [] { return false; }, step);
            return;
        }
        std::size_t i = warm_up(
            count, [&] { return has_previous_; }, step);
        // Locals: a store to `has` (bytes may alias anything) would otherwise
        // reload the column pointers on every candle.
        const double* const closes = bars.close;
        const double* const volumes = bars.volume;
        double total = total_;
        double previous = previous_close_;
        std::fill(has + i, has + count, std::uint8_t{1});  // apart: a byte store may alias the loop's state
        for (; i < count; ++i) {
            const double close = closes[i];
            const double direction = static_cast<double>((close > previous) - (close < previous));
            total = total + volumes[i] * direction;
            previous = close;
            value[i] = total;
        }
        total_ = total;
        previous_close_ = previous;
    }
    std::size_t warmup_period() const { return 1; }

private:
    double total_ = 0.0;
    double previous_close_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow obv_row() {
    return make_row<Obv, InputKind::Candle>("Obv", {},
                                            "running total from 0: + volume when the close rose, - volume when it fell")
        .with_warmup("1")
        .reads_volume();
}

}  // namespace plenko
