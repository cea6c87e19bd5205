// Beta: least-squares slope of the close on the reference over the last n pairs, cov/var_ref;
// 0 when the reference does not vary.

#include <cstddef>
#include <optional>

#include "indicators/blocks/co_moments.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

// A direct read of CoMoments::beta once the window of n pairs is full; before that, every update
// returns empty.
class Beta {
public:
    // The window must hold at least two pairs, checked by pair::at_least together with the
    // MAX_PERIOD ceiling.
    static Expected<Beta, IndicatorError> create(std::size_t period) {
        if (auto ok = pair::at_least(period, 2, "beta needs period >= 2"); !ok) return unexpected(ok.error());
        return Beta(period);
    }

    std::optional<double> update(double close, double reference) {
        moments_.push(close, reference);
        if (!moments_.full()) return std::nullopt;
        return moments_.beta();
    }

    // Warmup equals the window length n: the first value comes on the n-th pair.
    std::size_t warmup_period() const { return moments_.length(); }

private:
    explicit Beta(std::size_t n) : moments_(n) {}
    CoMoments moments_;
};

IndicatorRow beta_row() {
    return make_row<Beta, InputKind::Pair, ParamKind::Usize>(
               "Beta", {20},
               "slope of the close on the reference over the last n pairs, cov/var_ref; 0 on a flat reference")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
