// IntradayMomentumIndex: 100·Σup/(Σup + Σdown) over the last n candles, up = close − open on candles closing
// above their open and down = open − close on the others; 50 when both sums are 0.
//
// The sums are carried like the simple-average core (re-summed every 16·n
// inputs); each is exactly 0 while its window holds no non-zero term, so a
// window of doji reads 50 instead of dividing leftover residue by itself.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

class IntradayMomentumIndex {
public:
    static Expected<IntradayMomentumIndex, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return IntradayMomentumIndex(period);
    }

    std::optional<double> update(const Candle& c) {
        const bool rising = c.close > c.open;
        ups_.push(rising ? c.close - c.open : 0.0);
        downs_.push(rising ? 0.0 : c.open - c.close);
        if (!ups_.full()) return std::nullopt;
        if (!ups_.any_nonzero() && !downs_.any_nonzero()) return 50.0;
        const double up = ups_.sum();
        const double total = up + downs_.sum();
        if (!(total > 0.0)) return 50.0;
        return 100.0 * up / total;
    }
    std::size_t warmup_period() const { return ups_.length(); }

private:
    explicit IntradayMomentumIndex(std::size_t n) : ups_(n), downs_(n) {}
    WindowSum ups_;
    WindowSum downs_;
};

IndicatorRow intraday_momentum_index_row() {
    return make_row<IntradayMomentumIndex, InputKind::Candle, ParamKind::Usize>(
        "IntradayMomentumIndex", {14}, "100·Σup/(Σup + Σdown) of candle bodies over n candles; 50 when both are 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
