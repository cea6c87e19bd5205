// Atr: Wilder's average true range over n, seeded with the plain mean of the
// first n true ranges.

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

class Atr {
public:
    static Expected<Atr, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) { return core_.update(c); }
    void update_run(const CandleRun& bars, std::size_t count, const RunOutput& out) {
        double* const value = out.value;
        std::uint8_t* const has = out.has;
        std::size_t i = warm_up(
            count, [&] { return core_.ready(); },
            [&](std::size_t k) {
                write_result(value, has, k, update(Candle{0, 0.0, bars.high[k], bars.low[k], bars.close[k], 0.0}));
            });
        if (i == count) return;
        WilderAtr::Steady atr = core_.steady();
        // Locals: a store to `has` (bytes may alias anything) would otherwise
        // reload the column pointers on every candle.
        const double *const highs = bars.high, *const lows = bars.low, *const closes = bars.close;
        std::fill(has + i, has + count, std::uint8_t{1});  // apart: a byte store may alias the loop's state
        for (; i < count; ++i) {
            value[i] = atr.step(highs[i], lows[i], closes[i]);
        }
        core_.resume(atr);
    }
    std::size_t warmup_period() const { return core_.length(); }

private:
    explicit Atr(std::size_t n) : core_(n) {}
    WilderAtr core_;
};

Expected<Atr, IndicatorError> Atr::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Atr(period);
}

IndicatorRow atr_row() {
    return make_row<Atr, InputKind::Candle, ParamKind::Usize>(
               "Atr", {14},
               "Wilder's average true range: mean of the first n true ranges, then fma(ATR, n-1, TR)·(1/n)")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
