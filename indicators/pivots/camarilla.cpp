// Camarilla: levels around the close from m = 1.1·(H − L): r1..r4 = C + m/12,
// m/6, m/4, m/2 and s1..s4 = C − the same; the value is pp = (H + L + C)/3.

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

class Camarilla {
public:
    static constexpr std::array<std::string_view, 9> field_names{"pp", "r1", "r2", "r3", "r4",
                                                                 "s1", "s2", "s3", "s4"};

    static Expected<Camarilla, IndicatorError> create() { return Camarilla(); }

    std::optional<double> update(const Candle& c) {
        const double close = c.close;
        const double pp = (c.high + c.low + close) / 3.0;
        // Example: H = 110, L = 100, C = 105 give m = 11, r4 = 105 + 5.5 = 110.5, s4 = 99.5, and
        // pp = 105.
        const double m = 1.1 * (c.high - c.low);
        const double a1 = m / 12.0;
        const double a2 = m / 6.0;
        const double a3 = m / 4.0;
        const double a4 = m / 2.0;
        // The order matches field_names: pp, then r1 to r4, then s1 to s4.
        out_ = {pp, close + a1, close + a2, close + a3, close + a4, close - a1, close - a2, close - a3, close - a4};
        return pp;
    }
    // Each candle is handled on its own with no state beyond out_, so one candle is enough for a
    // value.
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    Camarilla() = default;

    std::array<double, 9> out_{NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN};
};

IndicatorRow camarilla_row() {
    return make_row<Camarilla, InputKind::Candle>(
        "Camarilla", {},
        "Camarilla levels close ± 1.1·(H − L)/12, /6, /4, /2 of the candle; value pp = (H + L + C)/3")
        .with_warmup("1");
}

}  // namespace plenko
