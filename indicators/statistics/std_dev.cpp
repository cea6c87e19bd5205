// Population standard deviation of the last n closes.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Tracks the last n closes in ShiftedMoments<2> and reports their population standard deviation,
// either one bar at a time through update or over a whole array through update_run. The run
// version replays update bar by bar until the window fills. It then hands the remaining bars to a
// shared steady loop that turns each variance into a root. Both paths work on the same moments_
// member.
class StdDev {
public:
    static Expected<StdDev, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    void update_run(const double* close, std::size_t count, const RunOutput& out);
    std::size_t warmup_period() const { return moments_.length(); }

private:
    explicit StdDev(std::size_t n);
    ShiftedMoments<2> moments_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> StdDev::update(double close) {
    moments_.push(close);
    if (!moments_.full()) return std::nullopt;
    return moments_.std_dev();
}

// The steady part runs in the window's shared batch loop.
inline void StdDev::update_run(const double* close, std::size_t count, const RunOutput& out) {
    // Bars go through update one by one, each result written at its own index, until moments_
    // reports full; i is the first index not handled that way.
    std::size_t i = warm_up(
        count, [&] { return moments_.full(); },
        [&](std::size_t k) { write_result(out.value, out.has, k, update(close[k])); });
    // The input ran out before the window filled, or count was 0, so there is no steady part to
    // run.
    if (i == count) return;
    // The steady loop works from the running moments; only this final mapping is specific to the
    // standard deviation, where each steady variance is passed through std::sqrt.
    steady_variance_run(moments_, close, i, count, out.value, out.has, [](double v) { return std::sqrt(v); });
}

StdDev::StdDev(std::size_t n) : moments_(n) {}

Expected<StdDev, IndicatorError> StdDev::create(std::size_t period) {
    // No lower bound beyond check_period is imposed here, unlike the ratio indicators that need at
    // least 2.
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return StdDev(period);
}

IndicatorRow std_dev_row() {
    return make_row<StdDev, InputKind::Close, ParamKind::Usize>("StdDev", {20},
                                                                "population standard deviation of the last n closes")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
