// OuHalfLife: half-life of mean reversion of the spread close − reference over the last n bars:
// b = slope of Δs_t = s_(t+1) − s_t on s_t, value −ln 2/b when b < 0, else 0.

#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"
#include "indicators/pair/cores/spread_window.hpp"
#include "indicators/pair/cores/two_pass_moments.hpp"

namespace plenko {

class OuHalfLife {
public:
    static Expected<OuHalfLife, IndicatorError> create(std::size_t period) {
        // A period below 3 is rejected before any state is built.
        if (auto ok = pair::at_least(period, 3, "OU half-life needs period >= 3"); !ok) return unexpected(ok.error());
        return OuHalfLife(period);
    }

    std::optional<double> update(double close, double reference) {
        // No value is returned until the spread window reports itself full.
        if (!spread_.push(close, reference)) return std::nullopt;
        const double* s = spread_.values();
        // The n spreads give n − 1 pairs (s_t, s_(t+1) − s_t) for t = 0 … n − 2. The level is
        // regressed on as a, and the next change is b.
        const auto m = pair::two_pass_moments(
            spread_.length() - 1, [&](std::size_t t) { return s[t]; }, [&](std::size_t t) { return s[t + 1] - s[t]; });
        // A flat spread, or a NaN variance, gives 0.
        if (!(m.var_a > 0.0)) return 0.0;
        const double b = m.cov / m.var_a;
        // A slope that is zero, positive or NaN means no reversion, and gives 0.
        if (!(b < 0.0)) return 0.0;
        // For example, b = −0.1 gives 0.693/0.1 ≈ 6.93 bars.
        return -kLn2 / b;
    }

    std::size_t warmup_period() const { return spread_.length(); }

private:
    static constexpr double kLn2 = 0.6931471805599453;
    explicit OuHalfLife(std::size_t n) : spread_(n) {}
    pair::SpreadWindow spread_;
};

IndicatorRow ou_half_life_row() {
    return make_row<OuHalfLife, InputKind::Pair, ParamKind::Usize>(
               "OuHalfLife", {30},
               "−ln 2/b with b the slope of the spread's next change on the spread over n bars; 0 unless b < 0")
        .with_params({window_param("period", "n").at_least(3)})
        .with_warmup("n");
}

}  // namespace plenko
