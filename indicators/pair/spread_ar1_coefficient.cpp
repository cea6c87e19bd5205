// SpreadAr1Coefficient: slope of s_(t+1) on s_t for the spread close − reference over the last
// n bars, cov/var; 0 when the spread does not vary.

#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"
#include "indicators/pair/cores/spread_window.hpp"
#include "indicators/pair/cores/two_pass_moments.hpp"

namespace plenko {

class SpreadAr1Coefficient {
public:
    static Expected<SpreadAr1Coefficient, IndicatorError> create(std::size_t period) {
        // Periods below 3 are rejected: with n = 2 there is one lagged pair, so the lagged spread
        // has no variance and the slope is undefined.
        if (auto ok = pair::at_least(period, 3, "AR(1) spread coefficient needs period >= 3"); !ok) {
            return unexpected(ok.error());
        }
        return SpreadAr1Coefficient(period);
    }

    std::optional<double> update(double close, double reference) {
        // No value is returned until the spread window holds n spreads.
        if (!spread_.push(close, reference)) return std::nullopt;
        const double* s = spread_.values();
        // Pairs each spread s[t] with the next one s[t + 1], giving length − 1 pairs; for n = 30
        // that is 29 pairs.
        const auto m = pair::two_pass_moments(
            spread_.length() - 1, [&](std::size_t t) { return s[t]; }, [&](std::size_t t) { return s[t + 1]; });
        // Written as !(x > 0) so that a zero or NaN variance both give 0 rather than a division by
        // it.
        if (!(m.var_a > 0.0)) return 0.0;
        // cov / var_a is the least-squares slope of the later spread on the earlier one.
        return m.cov / m.var_a;
    }

    std::size_t warmup_period() const { return spread_.length(); }

private:
    explicit SpreadAr1Coefficient(std::size_t n) : spread_(n) {}
    pair::SpreadWindow spread_;
};

IndicatorRow spread_ar1_coefficient_row() {
    return make_row<SpreadAr1Coefficient, InputKind::Pair, ParamKind::Usize>(
               "SpreadAr1Coefficient", {30},
               "AR(1) slope of the spread close − reference over the last n bars; 0 when flat")
        .with_params({window_param("period", "n").at_least(3)})
        .with_warmup("n");
}

}  // namespace plenko
