// Adl: accumulation/distribution line, the running total of volume · MFM,
// MFM = ((close − low) − (high − close)) / (high − low) (0 without range);
// yielded on every candle.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/core/batch_run.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volume/cores/money_flow.hpp"

namespace plenko {

class Adl {
public:
    static Expected<Adl, IndicatorError> create() { return Adl{}; }

    std::optional<double> update(const Candle& c) { return line_.update(c); }
    void update_run(const CandleRun& bars, std::size_t count, const RunOutput& out) {
        if (bars.volume == nullptr) {  // no volume column: every term is 0
            for (std::size_t i = 0; i < count; ++i)
                write_result(out.value, out.has, i,
                             update(Candle{0, 0.0, bars.high[i], bars.low[i], bars.close[i], 0.0}));
            return;
        }
        line_.update_run(bars.high, bars.low, bars.close, bars.volume, count, out.value);
        std::fill(out.has, out.has + count, std::uint8_t{1});
    }
    std::size_t warmup_period() const { return 1; }

private:
    AccumulationLine line_;
};

IndicatorRow adl_row() {
    return make_row<Adl, InputKind::Candle>(
               "Adl", {}, "running total of volume * ((close - low) - (high - close))/(high - low), 0 without range")
        .with_warmup("1")
        .reads_volume();
}

}  // namespace plenko
