// Atr: Wilder's average true range over n, seeded with the plain mean of the
// first n true ranges.

#include <cstddef>
#include <optional>

#include "indicators/blocks/wilder_atr.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Atr {
public:
    static Expected<Atr, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) { return core_.update(c); }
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
