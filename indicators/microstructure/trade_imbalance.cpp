// TradeImbalance: (buy − sell)/(buy + sell) volume over the last n trades; 0 when the volume is
// not above 0.

#include <cstddef>
#include <optional>
#include <span>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/trade_terms.hpp"

namespace plenko {

class TradeImbalance {
public:
    static Expected<TradeImbalance, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return TradeImbalance(period);
    }

    std::optional<double> update(std::span<const Trade> trades) {
        return microstructure::last_trade_result(trades, [&](const Trade& t) { return on_trade(t); });
    }

    // The first value comes on the n-th trade, when the window fills.
    std::size_t warmup_period() const { return window_.length(); }

private:
    struct Sides {
        double buy;
        double sell;
    };

    explicit TradeImbalance(std::size_t n) : window_(n) {}

    std::optional<double> on_trade(const Trade& t) {
        // Each trade goes wholly to one side by its is_sell flag, so a 5-lot sell enters as {0,
        // 5}.
        const Sides s = t.is_sell ? Sides{0.0, t.size} : Sides{t.size, 0.0};
        // When push evicts an entry, that entry's sides leave the running sums before the new
        // trade's sides join them.
        if (auto gone = window_.push(s)) {
            buy_ = (buy_ - gone->buy) + s.buy;
            sell_ = (sell_ - gone->sell) + s.sell;
            // The evicted entry lowers sized_ only if it carried size, matching the increment
            // below.
            if (gone->buy != 0.0 || gone->sell != 0.0) --sized_;
        } else {
            buy_ = buy_ + s.buy;
            sell_ = sell_ + s.sell;
        }
        if (t.size != 0.0) ++sized_;
        if (!window_.full()) return std::nullopt;
        // A window of zero sizes reads 0 whatever residue the sums kept.
        if (sized_ == 0) return 0.0;
        const double total = buy_ + sell_;
        // The negated test also catches NaN. For example, buy 30 and sell 10 give (30 − 10)/40 =
        // 0.5.
        if (!(total > 0.0)) return 0.0;
        return (buy_ - sell_) / total;
    }

    RingWindow<Sides> window_;
    double buy_ = 0.0;
    double sell_ = 0.0;
    std::size_t sized_ = 0;  // trades in the window with a size other than 0
};

IndicatorRow trade_imbalance_row() {
    return make_row<TradeImbalance, InputKind::Trades, ParamKind::Usize>(
               "TradeImbalance", {50}, "(buy − sell)/(buy + sell) volume over the last n trades; 0 without volume")
        .with_params({window_param("trades", "n")})
        .with_warmup("n");
}

}  // namespace plenko
