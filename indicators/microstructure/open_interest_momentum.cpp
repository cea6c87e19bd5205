// OpenInterestMomentum: percent change of open interest over n ticks, 100·(newest − oldest)/oldest;
// 0 when the oldest is not above 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

// Keeps n + 1 finite open-interest values in a ring and, once the ring is full, returns the
// percent change from the value n ticks back to the newest.
class OpenInterestMomentum {
public:
    static Expected<OpenInterestMomentum, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return OpenInterestMomentum(period);
    }

    std::optional<double> update(const DerivativesTick& d) {
        // Non-finite values are never stored, so "n ticks back" counts finite ticks only.
        if (!microstructure::all_finite(d.open_interest)) return std::nullopt;
        interest_.push(d.open_interest);
        // The first value arrives on the (n + 1)-th finite tick; with n = 24, that is tick 25.
        if (!interest_.full()) return std::nullopt;
        const double oldest = interest_.oldest();
        // An oldest value of zero or below gives 0 rather than a division by it.
        if (!(oldest > 0.0)) return 0.0;
        // For example, an oldest value of 200 and a newest of 230 give 100·30/200 = 15.
        return 100.0 * (d.open_interest - oldest) / oldest;
    }

    std::size_t warmup_period() const { return interest_.length(); }

private:
    // The ring holds n + 1 values, so oldest() lies exactly n ticks before the newest.
    explicit OpenInterestMomentum(std::size_t n) : interest_(n + 1) {}
    RingWindow<double> interest_;  // n + 1 ticks
};

IndicatorRow open_interest_momentum_row() {
    return make_row<OpenInterestMomentum, InputKind::Derivatives, ParamKind::Usize>(
               "OpenInterestMomentum", {24},
               "100·(open interest − that n ticks back)/that n ticks back; 0 unless positive")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
