// Adl: accumulation/distribution line, the running total of volume · MFM,
// MFM = ((close − low) − (high − close)) / (high − low) (0 without range);
// yielded on every candle.

#include <cstddef>
#include <optional>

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
