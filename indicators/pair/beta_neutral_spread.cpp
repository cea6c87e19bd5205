// BetaNeutralSpread: the current close's residual from the window's regression line on the
// reference, x − (β·y + a), over the last n pairs.

#include <cstddef>
#include <optional>

#include "indicators/blocks/co_moments.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

// Refits the regression on every full window and measures only the newest pair against it, so
// residuals of older pairs are never reported.
class BetaNeutralSpread {
public:
    static Expected<BetaNeutralSpread, IndicatorError> create(std::size_t period) {
        if (auto ok = pair::at_least(period, 2, "beta-neutral spread needs period >= 2"); !ok) {
            return unexpected(ok.error());
        }
        return BetaNeutralSpread(period);
    }

    // The pair is pushed before the fit, so the current close is part of the line it is measured
    // against.
    std::optional<double> update(double close, double reference) {
        moments_.push(close, reference);
        if (!moments_.full()) return std::nullopt;
        const double beta = moments_.beta();
        const double a = moments_.intercept(beta);
        // Example: beta 2, intercept 1, reference 3, close 8 gives 8 − (6 + 1) = 1.
        return close - (beta * reference + a);
    }

    std::size_t warmup_period() const { return moments_.length(); }

private:
    explicit BetaNeutralSpread(std::size_t n) : moments_(n) {}
    CoMoments moments_;
};

IndicatorRow beta_neutral_spread_row() {
    return make_row<BetaNeutralSpread, InputKind::Pair, ParamKind::Usize>(
               "BetaNeutralSpread", {20}, "close minus its fit beta·reference + intercept over the last n pairs")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
