// OpenInterestDelta: the change of open interest since the previous tick.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

// Remembers the last finite open interest and returns the difference from it. The first finite
// tick only sets that baseline.
class OpenInterestDelta {
public:
    static OpenInterestDelta create() { return {}; }

    std::optional<double> update(const DerivativesTick& d) {
        // A non-finite tick leaves previous_ untouched, so the next delta spans back to the last
        // finite tick.
        if (!microstructure::all_finite(d.open_interest)) return std::nullopt;
        // The first-tick flag is read before the state is overwritten. This way the initial
        // previous_ of 0 never reaches an output.
        const bool first = !has_previous_;
        const double delta = d.open_interest - previous_;
        previous_ = d.open_interest;
        has_previous_ = true;
        if (first) return std::nullopt;
        // For example, open interest 100 followed by 130 gives 30.
        return delta;
    }

    // The first output needs two finite ticks.
    std::size_t warmup_period() const { return 2; }

private:
    double previous_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow open_interest_delta_row() {
    return make_row<OpenInterestDelta, InputKind::Derivatives>("OpenInterestDelta", {},
                                                               "open interest minus the previous tick's")
        .with_warmup("2");
}

}  // namespace plenko
