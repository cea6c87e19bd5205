// RollingCorrelation: correlation of the one-bar changes of the close and the reference over
// the last n changes; 0 when either change series does not vary.

#include <cstddef>
#include <optional>

#include "indicators/blocks/co_moments.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"
#include "indicators/pair/cores/one_bar_changes.hpp"

namespace plenko {

class RollingCorrelation {
public:
    static Expected<RollingCorrelation, IndicatorError> create(std::size_t period) {
        if (auto ok = pair::at_least(period, 2, "rolling correlation needs period >= 2"); !ok) {
            return unexpected(ok.error());
        }
        return RollingCorrelation(period);
    }

    std::optional<double> update(double close, double reference) {
        // When push yields no change, no value is returned. By the n + 1 warmup, n changes need n
        // + 1 pairs.
        const auto change = changes_.push(close, reference);
        if (!change) return std::nullopt;
        // The window holds one-bar differences of each series, not their levels.
        moments_.push(change->dx, change->dy);
        if (!moments_.full()) return std::nullopt;
        // A value comes back on every pair once n changes are held.
        return moments_.correlation();
    }

    // n changes plus the pair that only starts the differences, added through sat_add.
    std::size_t warmup_period() const { return sat_add(moments_.length(), 1); }

private:
    explicit RollingCorrelation(std::size_t n) : moments_(n) {}
    pair::OneBarChanges changes_;
    CoMoments moments_;
};

// The default window is 20 changes.
IndicatorRow rolling_correlation_row() {
    return make_row<RollingCorrelation, InputKind::Pair, ParamKind::Usize>(
               "RollingCorrelation", {20},
               "correlation of the one-bar changes of close and reference over the last n changes")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n + 1");
}

}  // namespace plenko
