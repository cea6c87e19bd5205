// HeikinAshi: the Heikin-Ashi candle from the first candle on. close =
// (o + h + l + c) · 0.25; open = midpoint of the previous Heikin-Ashi open
// and close (of open and close on the first candle); high and low extend the
// candle's own to the Heikin-Ashi open and close. Fields open, high, low,
// close; the value is the open.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/candlestick/cores/heikin_ashi_construction.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class HeikinAshi {
public:
    static constexpr std::array<std::string_view, 4> field_names{"open", "high", "low", "close"};

    static Expected<HeikinAshi, IndicatorError> create() { return HeikinAshi(); }

    std::optional<double> update(const Candle& c) {
        out_ = construction_.next(c.open, c.high, c.low, c.close);
        return out_[0];
    }
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    HeikinAshiConstruction construction_;
    std::array<double, 4> out_{NAN, NAN, NAN, NAN};
};

IndicatorRow heikin_ashi_row() {
    return make_row<HeikinAshi, InputKind::Candle>(
        "HeikinAshi", {},
        "Heikin-Ashi candle: close = (o + h + l + c) / 4, open = midpoint of the previous HA open and close "
        "(of o and c on the first candle), high = max(h, open, close), low = min(l, open, close)")
        .with_warmup("1");
}

}  // namespace plenko
