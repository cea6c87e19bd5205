// ElderRay: with e the exponential average of the closes over n (seeded with
// their plain mean), bull_power = high − e and bear_power = low − e.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ElderRay {
public:
    static constexpr std::array<std::string_view, 2> field_names{"bull_power", "bear_power"};

    static Expected<ElderRay, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        // Every close reaches the average, including those before it yields; e is absent until the
        // average has its n closes, so no powers exist before bar n, matching warmup_period().
        const auto e = closes_.update(c.close);
        if (!e) return std::nullopt;
        // Both powers are measured against the same e; with e = 100, high 103 and low 98 they are
        // {3, −2}, in field_names order.
        out_ = {c.high - *e, c.low - *e};
        // The single value returned is bull_power.
        return out_[0];
    }
    std::size_t warmup_period() const { return closes_.length(); }
    // Holds NaN for both fields until the first value, then the latest pair.
    std::span<const double> field_values() const { return out_; }

private:
    explicit ElderRay(std::size_t n) : closes_(n) {}

    ExponentialAverage closes_;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<ElderRay, IndicatorError> ElderRay::create(std::size_t period) {
    // A period that check_period rejects yields its error, and no indicator is built.
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return ElderRay(period);
}

IndicatorRow elder_ray_row() {
    return make_row<ElderRay, InputKind::Candle, ParamKind::Usize>(
        "ElderRay", {13},
        "bull_power = high − EMA(close, n), bear_power = low − EMA(close, n)")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
