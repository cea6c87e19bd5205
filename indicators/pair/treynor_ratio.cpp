// TreynorRatio: excess mean close per unit of beta over the last n pairs, (mean_x − rf)/β;
// 0 when the reference does not vary or β is 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/co_moments.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

class TreynorRatio {
public:
    static Expected<TreynorRatio, IndicatorError> create(std::size_t period, double risk_free) {
        if (auto ok = pair::at_least(period, 2, "treynor ratio needs period >= 2"); !ok) return unexpected(ok.error());
        return TreynorRatio(period, risk_free);
    }

    std::optional<double> update(double close, double reference) {
        moments_.push(close, reference);
        if (!moments_.full()) return std::nullopt;
        // A flat reference gives β = 0 too.
        const double beta = moments_.beta();
        if (beta == 0.0) return 0.0;
        return (moments_.mean_u() - rf_) / beta;
    }

    std::size_t warmup_period() const { return moments_.length(); }

private:
    TreynorRatio(std::size_t n, double rf) : moments_(n), rf_(rf) {}
    CoMoments moments_;
    double rf_;
};

IndicatorRow treynor_ratio_row() {
    return make_row<TreynorRatio, InputKind::Pair, ParamKind::Usize, ParamKind::F64>(
               "TreynorRatio", {20, 0.0}, "(mean close − rf)/beta over the last n pairs; 0 when beta is 0")
        .with_params({window_param("period", "n").at_least(2), number_param("risk-free value", "rf")})
        .with_warmup("n");
}

}  // namespace plenko
