// Pin: informed-trading proxy |buys − sells|/n over the last n trade directions.

#include <cmath>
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

// Keeps the last n trade directions in a ring, plus a count of buys that stays in step with it.
// Once the ring is full, the method returns |buys − sells| as a fraction of n.
class Pin {
public:
    static Expected<Pin, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Pin(period);
    }

    // Passes on_trade to last_trade_result. All per-trade state changes happen in on_trade.
    std::optional<double> update(std::span<const Trade> trades) {
        return microstructure::last_trade_result(trades, [&](const Trade& t) { return on_trade(t); });
    }

    std::size_t warmup_period() const { return directions_.length(); }

private:
    explicit Pin(std::size_t n) : directions_(n) {}

    std::optional<double> on_trade(const Trade& t) {
        const bool buy = !t.is_sell;
        // push hands back the value it evicts, if any. When that value was a buy, buys_ is
        // decremented first, so buys_ always counts only the buys still in the ring and never
        // drops below zero.
        if (auto gone = directions_.push(buy); gone && *gone) --buys_;
        if (buy) ++buys_;
        if (!directions_.full()) return std::nullopt;
        const double n = static_cast<double>(directions_.length());
        // Since sells = n − buys, |buys − sells| equals |2·buys − n|. For example, 30 buys out of
        // 50 give |60 − 50|/50 = 0.2.
        return std::fabs(2.0 * static_cast<double>(buys_) - n) / n;
    }

    RingWindow<bool> directions_;
    std::size_t buys_ = 0;
};

IndicatorRow pin_row() {
    return make_row<Pin, InputKind::Trades, ParamKind::Usize>("Pin", {50}, "|buys − sells|/n over the last n trades")
        .with_params({window_param("trades", "n")})
        .with_warmup("n");
}

}  // namespace plenko
