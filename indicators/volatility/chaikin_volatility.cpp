// ChaikinVolatility: e = exponential average of high − low over the EMA
// length (seeded with the plain mean of its first values); the value is
// 100·(e − e r bars earlier)/(e r bars earlier), 0 when the earlier e is 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ChaikinVolatility {
public:
    static Expected<ChaikinVolatility, IndicatorError> create(std::size_t ema_length, std::size_t roc_length);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return sat_add(ema_.length(), earlier_.length()); }

private:
    ChaikinVolatility(std::size_t e, std::size_t r) : ema_(e), earlier_(r) {}

    ExponentialAverage ema_;
    RingWindow<double> earlier_;  // the last r averages, oldest = r bars back once full
};

Expected<ChaikinVolatility, IndicatorError> ChaikinVolatility::create(std::size_t ema_length,
                                                                      std::size_t roc_length) {
    if (auto ok = check_period(ema_length); !ok) return unexpected(ok.error());
    if (auto ok = check_period(roc_length); !ok) return unexpected(ok.error());
    return ChaikinVolatility(ema_length, roc_length);
}

std::optional<double> ChaikinVolatility::update(const Candle& c) {
    const auto e = ema_.update(c.high - c.low);
    if (!e) return std::nullopt;
    std::optional<double> out;
    if (earlier_.full()) {
        const double before = earlier_.oldest();
        out = before == 0.0 ? 0.0 : 100.0 * (*e - before) / before;
    }
    earlier_.push(*e);
    return out;
}

IndicatorRow chaikin_volatility_row() {
    return make_row<ChaikinVolatility, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "ChaikinVolatility", {10, 10},
        "percent change over r bars of EMA(e) of high - low; 0 when the earlier value is 0")
        .with_params({window_param("EMA length", "e"), window_param("ROC length", "r")})
        .with_warmup("e + r");
}

}  // namespace plenko
