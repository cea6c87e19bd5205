// FundingRateMean: mean of the last n funding rates over a running sum re-summed every n ticks.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"
#include "indicators/microstructure/cores/resummed_window.hpp"

namespace plenko {

// Averages the last n finite funding rates. Each tick pushes its rate into a ResummedWindow, whose
// running sum is rebuilt from the stored rates every n pushes to bound rounding drift, and the
// mean is reported once n rates have arrived.
class FundingRateMean {
public:
    static Expected<FundingRateMean, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return FundingRateMean(period);
    }

    std::optional<double> update(const DerivativesTick& d) {
        // Skipped ticks neither enter the window nor count toward warm-up.
        if (!microstructure::all_finite(d.funding_rate)) return std::nullopt;
        rates_.push(d.funding_rate);
        if (!rates_.full()) return std::nullopt;
        // For example, with n = 3, rates of 0.01, 0.02 and 0.03 give 0.02 on the third finite
        // tick.
        return rates_.mean();
    }

    std::size_t warmup_period() const { return rates_.length(); }

private:
    explicit FundingRateMean(std::size_t n) : rates_(n) {}
    microstructure::ResummedWindow rates_;
};

IndicatorRow funding_rate_mean_row() {
    return make_row<FundingRateMean, InputKind::Derivatives, ParamKind::Usize>("FundingRateMean", {21},
                                                                               "mean of the last n funding rates")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
