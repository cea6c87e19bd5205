// CumulativeVolumeDelta: running total of the signed sizes of every trade since construction.

#include <cstddef>
#include <optional>
#include <span>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/trade_terms.hpp"

namespace plenko {

// Sums the signed sizes of all trades seen since construction, with buys adding and sells
// subtracting. Each bar's trades are folded in oldest first, and the bar reports the total after
// its last trade.
class CumulativeVolumeDelta {
public:
    static CumulativeVolumeDelta create() { return {}; }

    std::optional<double> update(std::span<const Trade> trades) {
        // An empty bar yields nothing, yet the total persists for later bars.
        return microstructure::last_trade_result(trades, [&](const Trade& t) {
            total_ = total_ + microstructure::signed_size(t);
            return total_;
        });
    }

    std::size_t warmup_period() const { return 1; }

private:
    double total_ = 0.0;
};

IndicatorRow cumulative_volume_delta_row() {
    return make_row<CumulativeVolumeDelta, InputKind::Trades>("CumulativeVolumeDelta", {},
                                                              "running total of the signed trade sizes")
        .with_warmup("1");
}

}  // namespace plenko
