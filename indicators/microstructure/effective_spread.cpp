// EffectiveSpread: 2·sign·(price − q)/q × 10000 for the bar's last trade, q the book mid (or the
// close without a two-sided book), in basis points.

#include <cstddef>
#include <optional>
#include <span>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/trade_terms.hpp"

namespace plenko {

class EffectiveSpread {
public:
    static EffectiveSpread create() { return {}; }

    std::optional<double> update(std::span<const Trade> trades, double q) {
        if (trades.empty() || !microstructure::usable_reference(q)) return std::nullopt;
        const Trade& t = trades.back();
        return 2.0 * microstructure::trade_sign(t) * (t.price - q) / q * 10000.0;
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow effective_spread_row() {
    return make_row<EffectiveSpread, InputKind::TradesAndBook>(
               "EffectiveSpread", {}, "2·sign·(price − mid)/mid of the bar's last trade, in basis points")
        .with_warmup("1");
}

}  // namespace plenko
