// SuperSmoother: the two-pole super smoother of period P of the close, the
// close itself on the first two bars.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/super_smoother.hpp"

namespace plenko {

// Adapts a two-pole SuperSmoother to the indicator interface: create rejects any period that
// check_period refuses, and each update hands the close to the filter and returns whatever it
// yields.
class SuperSmootherFilter {
public:
    static Expected<SuperSmootherFilter, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close) { return ss_.update(close); }
    // A warmup of 1 means the very first close can already produce a value.
    std::size_t warmup_period() const { return 1; }

private:
    // Private, so every instance passes through create's period check; the count is handed to
    // of_period as a double.
    explicit SuperSmootherFilter(std::size_t period) : ss_(SuperSmoother::of_period(static_cast<double>(period))) {}

    SuperSmoother ss_;
};

Expected<SuperSmootherFilter, IndicatorError> SuperSmootherFilter::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return SuperSmootherFilter(period);
}

IndicatorRow super_smoother_row() {
    return make_row<SuperSmootherFilter, InputKind::Close, ParamKind::Usize>(
        "SuperSmoother", {10}, "two-pole super smoother of period P of the close")
        .with_params({window_param("period", "P")})
        .with_warmup("1");
}

}  // namespace plenko
