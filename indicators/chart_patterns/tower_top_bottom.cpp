// TowerTopBottom: a long candle, a small-bodied one and a long candle of the
// opposite colour: −1 after a long bullish first candle (tower top), +1
// after a long bearish one (tower bottom), else 0. Long is a range above 0
// with |close − open|/(high − low) ≥ 0.5; small is no range or a body ratio
// ≤ 0.3; bullish is open < close.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

namespace {

double body_ratio(const Candle& c) { return std::fabs(c.close - c.open) / (c.high - c.low); }

bool is_long(const Candle& c) { return c.high - c.low > 0.0 && body_ratio(c) >= 0.5; }

// A candle without range has no body ratio and counts as small.
bool is_small(const Candle& c) { return !(c.high - c.low > 0.0) || body_ratio(c) <= 0.3; }

bool is_bullish(const Candle& c) { return c.open < c.close; }

}  // namespace

class TowerTopBottom {
public:
    static Expected<TowerTopBottom, IndicatorError> create() { return TowerTopBottom(); }

    std::optional<double> update(const Candle& c) {
        const Candle first = first_;
        const Candle middle = middle_;
        const std::size_t seen = seen_;
        first_ = middle_;
        middle_ = c;
        if (seen < 2) {
            seen_ = seen + 1;
            return std::nullopt;
        }
        if (!is_long(c) || !is_long(first) || !is_small(middle)) return 0.0;
        if (is_bullish(first)) return is_bullish(c) ? 0.0 : -1.0;
        return is_bullish(c) ? 1.0 : 0.0;
    }
    std::size_t warmup_period() const { return 3; }

private:
    TowerTopBottom() = default;

    Candle first_{};   // two bars back
    Candle middle_{};  // the previous bar
    std::size_t seen_ = 0;
};

IndicatorRow tower_top_bottom_row() {
    return make_row<TowerTopBottom, InputKind::Candle>(
        "TowerTopBottom", {},
        "-1 tower top, +1 tower bottom: a long candle, a small-bodied candle and a long candle of the other colour")
        .with_warmup("3");
}

}  // namespace plenko
