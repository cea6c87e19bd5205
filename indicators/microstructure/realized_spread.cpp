// RealizedSpread: for the trade n trades back, 2·sign·(price − q_now)/q_then × 10000, its
// price against the reference price n trades later, in basis points.

#include <cstddef>
#include <optional>
#include <span>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/trade_terms.hpp"

namespace plenko {

// Stores each trade's sign, price and reference price in a ring of n entries. When a push evicts
// the trade that lies n trades back, that trade is scored against the current reference price.
class RealizedSpread {
public:
    static Expected<RealizedSpread, IndicatorError> create(std::size_t horizon) {
        if (auto ok = check_period(horizon); !ok) return unexpected(ok.error());
        return RealizedSpread(horizon);
    }

    std::optional<double> update(std::span<const Trade> trades, double q) {
        // An empty span or an unusable reference price returns before any trade is stored. The
        // ring then stays exactly as it was.
        if (trades.empty() || !microstructure::usable_reference(q)) return std::nullopt;
        return microstructure::last_trade_result(trades, [&](const Trade& t) -> std::optional<double> {
            // Storing the (n + 1)-th trade removes the oldest, which is then evaluated.
            const auto gone = stored_.push(Stored{microstructure::trade_sign(t), t.price, q});
            // Until n trades are stored, nothing is evicted and no value comes out.
            if (!gone) return std::nullopt;
            // Every trade in one span is stored with the same q. For example, a buy (sign +1) at
            // 101, stored when q was 100 and scored when q is 100.5, gives 2·0.5/100·10000 = 100
            // basis points.
            return 2.0 * gone->sign * (gone->price - q) / gone->q * 10000.0;
        });
    }

    // The first evicted trade comes with the (n + 1)-th trade. sat_add keeps that count from
    // wrapping.
    std::size_t warmup_period() const { return sat_add(stored_.length(), 1); }

private:
    // Saves the reference price from the time of the trade, so the spread is scaled by q then
    // rather than q now.
    struct Stored {
        double sign;
        double price;
        double q;
    };

    explicit RealizedSpread(std::size_t n) : stored_(n) {}
    RingWindow<Stored> stored_;
};

IndicatorRow realized_spread_row() {
    return make_row<RealizedSpread, InputKind::TradesAndBook, ParamKind::Usize>(
               "RealizedSpread", {5},
               "2·sign·(price − reference n trades later)/reference then, for the trade n trades back, in basis points")
        .with_params({window_param("horizon", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
