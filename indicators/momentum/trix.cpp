// Trix: the one-bar percent change of a triple exponential average, 100·(e3 − e3_prev)/e3_prev; 0 when
// e3_prev is 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_chain.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Trix {
public:
    static Expected<Trix, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Trix(period);
    }

    // The chain reports nothing until its third average yields, and only then is e3 read.
    std::optional<double> update(double close) {
        if (!chain_.update(close)) return std::nullopt;
        const double e3 = chain_[2];
        // previous_ is taken before being overwritten, so the current e3 is saved for the next bar
        // even on the bar that only seeds.
        const bool had_previous = has_previous_;
        const double previous = previous_;
        previous_ = e3;
        has_previous_ = true;
        // The first e3 only seeds previous_, because a change needs two values.
        if (!had_previous) return std::nullopt;
        if (previous == 0.0) return 0.0;
        // With a previous value of 200 and e3 of 201, the result is 100·1/200 = 0.5.
        return 100.0 * (e3 - previous) / previous;
    }
    // The third average yields first at 3n − 2; one more bar gives a change.
    std::size_t warmup_period() const { return sat_sub(sat_mul(3, chain_.length()), 1); }

private:
    explicit Trix(std::size_t n) : chain_(n) {}
    ExponentialChain<3> chain_;
    double previous_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow trix_row() {
    return make_row<Trix, InputKind::Close, ParamKind::Usize>(
        "Trix", {15}, "one-bar percent change of the triple EMA(n); 0 when the previous value is 0")
        .with_params({window_param("period", "n")})
        .with_warmup("3n − 1");
}

}  // namespace plenko
