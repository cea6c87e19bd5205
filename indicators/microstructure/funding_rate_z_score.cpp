// FundingRateZScore: (rate − mean)/population sigma of the last n funding rates; 0 when they
// do not vary.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

// Keeps the last n finite funding rates in a ShiftedMoments<2> window and, once the window is
// full, standardizes the newest rate against that window's mean and variance. The newest rate is
// part of the window it is measured against.
class FundingRateZScore {
public:
    // Any period that check_period rejects gives its error back unchanged; otherwise the window
    // length is exactly that period.
    static Expected<FundingRateZScore, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return FundingRateZScore(period);
    }

    std::optional<double> update(const DerivativesTick& d) {
        // A non-finite rate returns before the push, so it neither enters the window nor counts
        // toward the n ticks of warmup.
        if (!microstructure::all_finite(d.funding_rate)) return std::nullopt;
        rates_.push(d.funding_rate);
        // With n = 21, the first value comes on the 21st finite tick; before that the window only
        // collects.
        if (!rates_.full()) return std::nullopt;
        const double variance = rates_.variance();
        // An exactly zero variance returns 0 instead of dividing by zero.
        if (variance == 0.0) return 0.0;
        // If the window's mean is 2 and its variance is 0.25, a newest rate of 3 gives (3 − 2)/0.5
        // = 2.
        return (d.funding_rate - rates_.mean()) / std::sqrt(variance);
    }

    std::size_t warmup_period() const { return rates_.length(); }

private:
    explicit FundingRateZScore(std::size_t n) : rates_(n) {}
    ShiftedMoments<2> rates_;
};

IndicatorRow funding_rate_z_score_row() {
    return make_row<FundingRateZScore, InputKind::Derivatives, ParamKind::Usize>(
               "FundingRateZScore", {21}, "(rate − mean)/population sigma of the last n funding rates; 0 when flat")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
