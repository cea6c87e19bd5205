// FundingImpliedApr: the funding rate annualised, funding_rate × k intervals per year.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

// Annualises each tick's funding rate by multiplying it by k_, the number of funding intervals per
// year, fixed at creation. Ticks with a non-finite rate yield nothing.
class FundingImpliedApr {
public:
    static Expected<FundingImpliedApr, IndicatorError> create(double intervals_per_year) {
        // Rejects NaN, infinities, zero and negatives. The negated comparison also catches NaN,
        // since NaN > 0 is false.
        if (!std::isfinite(intervals_per_year) || !(intervals_per_year > 0.0)) {
            return unexpected(IndicatorError::invalid_parameter("intervals_per_year must be finite and positive"));
        }
        return FundingImpliedApr(intervals_per_year);
    }

    std::optional<double> update(const DerivativesTick& d) {
        if (!microstructure::all_finite(d.funding_rate)) return std::nullopt;
        // For example, a rate of 0.0001 with k = 1095 gives 0.1095.
        return d.funding_rate * k_;
    }

    std::size_t warmup_period() const { return 1; }

private:
    explicit FundingImpliedApr(double k) : k_(k) {}
    // Stays finite and above 0 by create's check.
    double k_;
};

IndicatorRow funding_implied_apr_row() {
    return make_row<FundingImpliedApr, InputKind::Derivatives, ParamKind::F64>(
               "FundingImpliedApr", {1095}, "funding rate × k funding intervals per year")
        .with_params({number_param("intervals per year", "k").above(0)})
        .with_warmup("1");
}

}  // namespace plenko
