// MidPrice: midpoint of the highest high and the lowest low of the last n
// candles.

#include <cstddef>
#include <optional>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class MidPrice {
public:
    static Expected<MidPrice, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& candle);
    std::size_t warmup_period() const { return window_.length(); }

private:
    struct Span {
        double high;
        double low;
    };
    explicit MidPrice(std::size_t n) : window_(n) {}
    RingWindow<Span> window_;
};

Expected<MidPrice, IndicatorError> MidPrice::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return MidPrice(period);
}

std::optional<double> MidPrice::update(const Candle& candle) {
    window_.push({candle.high, candle.low});
    if (!window_.full()) return std::nullopt;
    double high = window_.oldest().high;
    double low = window_.oldest().low;
    window_.for_each([&](const Span& s) {
        if (s.high > high) high = s.high;
        if (s.low < low) low = s.low;
    });
    return safe_midpoint(high, low);
}

IndicatorRow mid_price_row() {
    return make_row<MidPrice, InputKind::Candle, ParamKind::Usize>(
        "MidPrice", {14},
        "midpoint of the highest high and lowest low of the last n candles")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
