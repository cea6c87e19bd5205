// Wad: Williams' accumulation/distribution. From the second candle, with pc
// the previous close, a rise adds close − min(low, pc), a fall adds
// close − max(high, pc); yields the total from bar 2.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volume/cores/money_flow.hpp"

namespace plenko {

class Wad {
public:
    static Expected<Wad, IndicatorError> create() { return Wad{}; }

    std::optional<double> update(const Candle& c) {
        const bool first = !line_.started();
        const double total = line_.update(c);
        if (first) return std::nullopt;
        return total;
    }
    std::size_t warmup_period() const { return 2; }

private:
    WilliamsAdLine line_;
};

IndicatorRow wad_row() {
    return make_row<Wad, InputKind::Candle>(
        "Wad", {},
        "Williams A/D total: + close - min(low, prev close) on a rise, + close - max(high, prev close) on a fall")
        .with_warmup("2");
}

}  // namespace plenko
