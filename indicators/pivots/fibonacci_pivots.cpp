// FibonacciPivots: pp = (H + L + C)/3 and levels pp ± r·(H − L) for
// r = 0.382, 0.618, 1.0.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class FibonacciPivots {
public:
    static constexpr std::array<std::string_view, 7> field_names{"pp", "r1", "r2", "r3", "s1", "s2", "s3"};

    static Expected<FibonacciPivots, IndicatorError> create() { return FibonacciPivots(); }

    // No state carries over between candles, so each candle yields its own set and there is a
    // value from the first bar. Example: H = 110, L = 100, C = 105 give pp = 105, r1 = 108.82, r2
    // = 111.18, r3 = 115, s1 = 101.18, s2 = 98.82, s3 = 95.
    std::optional<double> update(const Candle& c) {
        const double range = c.high - c.low;
        const double pp = (c.high + c.low + c.close) / 3.0;
        const double a1 = 0.382 * range;
        const double a2 = 0.618 * range;
        const double a3 = 1.0 * range;
        // Resistances come first, then supports, matching field_names.
        out_ = {pp, pp + a1, pp + a2, pp + a3, pp - a1, pp - a2, pp - a3};
        return pp;
    }
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    FibonacciPivots() = default;

    std::array<double, 7> out_{NAN, NAN, NAN, NAN, NAN, NAN, NAN};
};

// There is no swing warmup here, so the row sets no first-value rule.
IndicatorRow fibonacci_pivots_row() {
    return make_row<FibonacciPivots, InputKind::Candle>(
        "FibonacciPivots", {},
        "pivot pp = (H + L + C)/3 of the candle with levels pp ± 0.382, 0.618 and 1.0 times the range")
        .with_warmup("1");
}

}  // namespace plenko
