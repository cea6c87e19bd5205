// Natr: 100 · ATR(n) / close, exactly 0 when the close is 0.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/wilder_atr.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Natr {
public:
    static Expected<Natr, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        const auto atr = core_.update(c);
        if (!atr) return std::nullopt;
        // The ATR has already been advanced by this candle, so a zero close changes only the
        // output, not the state.
        if (c.close == 0.0) return 0.0;
        return 100.0 * *atr / c.close;
    }
    std::size_t warmup_period() const { return core_.length(); }
    // Batch path over column arrays. The first phase goes through update candle by candle, with
    // core_.ready() as the stop condition. The rest runs on a local copy of the ATR state, which
    // is then written back.
    void update_run(const CandleRun& bars, std::size_t count, const RunOutput& out) {
        double* const value = out.value;
        std::uint8_t* const has = out.has;
        std::size_t i = warm_up(
            count, [&] { return core_.ready(); },
            [&](std::size_t k) {
                // Only high, low and close are filled in, because update reads nothing else from
                // the candle.
                write_result(value, has, k, update(Candle{0, 0.0, bars.high[k], bars.low[k], bars.close[k], 0.0}));
            });
        // The whole run was used up while warming up, so there is no steady phase.
        if (i == count) return;
        // Takes a local copy of the ATR state. It must be handed back through resume below, or
        // later updates would continue from the state before this run.
        WilderAtr::Steady atr = core_.steady();
        // Locals: a store to `has` (bytes may alias anything) would otherwise
        // reload the column pointers on every candle.
        const double *const highs = bars.high, *const lows = bars.low, *const closes = bars.close;
        // Once the ATR is ready every remaining candle has a value, so all presence flags are set
        // in one pass.
        std::fill(has + i, has + count, std::uint8_t{1});  // apart: a byte store may alias the loop's state
        for (; i < count; ++i) {
            const double c = closes[i];
            const double a = atr.step(highs[i], lows[i], c);
            // Same zero-close rule as update, so the batch and the streaming paths agree.
            value[i] = c == 0.0 ? 0.0 : 100.0 * a / c;
        }
        // Writes the advanced state back into core_, so streaming can continue after the batch.
        core_.resume(atr);
    }

private:
    explicit Natr(std::size_t n) : core_(n) {}
    WilderAtr core_;
};

Expected<Natr, IndicatorError> Natr::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Natr(period);
}

IndicatorRow natr_row() {
    return make_row<Natr, InputKind::Candle, ParamKind::Usize>("Natr", {14}, "100·ATR(n)/close; 0 when the close is 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
