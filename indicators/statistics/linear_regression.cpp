// Least-squares line through the last n closes, read at the newest point: a + b(n − 1).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/sliding_regression.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Offers a per-bar update and a batched update_run that advance the same SlidingRegression, so
// calls of both kinds can be mixed on one instance.
class LinearRegression {
public:
    static Expected<LinearRegression, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    void update_run(const double* close, std::size_t count, const RunOutput& out);
    std::size_t warmup_period() const { return fit_.length(); }

private:
    explicit LinearRegression(std::size_t n);
    SlidingRegression fit_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> LinearRegression::update(double close) {
    fit_.push(close);
    if (!fit_.full()) return std::nullopt;
    // x runs 0..n − 1 from oldest to newest, so n − 1 reads the newest bar; e.g. closes 10, 12, 14
    // give a = 10, b = 2 and 10 + 2·2 = 14.
    return fit_.value_at(static_cast<double>(fit_.length()) - 1.0);
}

// Once the window is full: the running sums in one pass (chains of
// dependent additions), then the two divisions of a stretch of bars in
// another, in vector lanes.
inline void LinearRegression::update_run(const double* close, std::size_t count, const RunOutput& out) {
    // warm_up drives the scalar update for the leading bars, guided by whether the fit is full,
    // and returns the index where the fast path starts.
    std::size_t i = warm_up(
        count, [&] { return fit_.full(); }, [&](std::size_t k) { write_result(out.value, out.has, k, update(close[k])); });
    // All input was consumed during warm-up, so the steady state is never taken and there is
    // nothing to resume.
    if (i == count) return;
    double* const value = out.value;
    std::uint8_t* const has = out.has;
    // From here pushes go to fit rather than fit_; resume at the end hands its state back so later
    // update calls continue from the last bar of this run.
    SlidingRegression::Steady fit = fit_.steady();
    const double last = static_cast<double>(fit_.length()) - 1.0;
    const double nf = fit.nf;
    const RegressionConstants c = fit.c;
    // Bars go in stretches of at most 256 so the three scratch arrays keep a fixed stack size;
    // e.g. 600 remaining bars run as 256, 256 and 88.
    constexpr std::size_t kStretch = 256;
    double shift[kStretch];
    double sy[kStretch];
    double sxy[kStretch];
    while (i < count) {
        const std::size_t size = std::min(kStretch, count - i);
        // Each push depends on the sums left by the previous one, so this pass is sequential and
        // only records each bar's shift and flat sums.
        for (std::size_t j = 0; j < size; ++j) {
            fit.push(close[i + j]);
            shift[j] = fit.flat_k();
            sy[j] = fit.flat_sy();
            sxy[j] = fit.flat_sxy();
        }
        // No bar depends on another here, so the per-bar evaluation can run in vector lanes; every
        // bar past warm-up has a value, so has is set to 1.
        for (std::size_t j = 0; j < size; ++j) {
            value[i + j] = SlidingRegression::flat_value_at(shift[j], sy[j], sxy[j], nf, c, last);
            has[i + j] = 1;
        }
        i += size;
    }
    fit_.resume(fit);
}

LinearRegression::LinearRegression(std::size_t n) : fit_(n) {}

Expected<LinearRegression, IndicatorError> LinearRegression::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("linear regression needs period >= 2"));
    return LinearRegression(period);
}

IndicatorRow linear_regression_row() {
    return make_row<LinearRegression, InputKind::Close, ParamKind::Usize>(
        "LinearRegression", {14},
        "least-squares line through the last n closes, read at the newest bar")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
