// Population variance of the last n closes.

#include <algorithm>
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

class Variance {
public:
    static Expected<Variance, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    void update_run(const double* close, std::size_t count, const RunOutput& out);
    std::size_t warmup_period() const { return moments_.length(); }

private:
    explicit Variance(std::size_t n);
    ShiftedMoments<2> moments_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> Variance::update(double close) {
    moments_.push(close);
    if (!moments_.full()) return std::nullopt;
    return moments_.variance();
}

// Once the window is full: the running sums in one pass (a chain of
// dependent additions), then the divisions and the clamp of a stretch of
// bars in another, in vector lanes.
inline void Variance::update_run(const double* close, std::size_t count, const RunOutput& out) {
    std::size_t i = warm_up(
        count, [&] { return moments_.full(); },
        [&](std::size_t k) { write_result(out.value, out.has, k, update(close[k])); });
    if (i == count) return;
    double* const value = out.value;
    std::uint8_t* const has = out.has;
    ShiftedMoments<2>::Steady m = moments_.steady();
    const double nf = m.nf;
    constexpr std::size_t kStretch = 256;
    double s1[kStretch];
    double s2[kStretch];
    while (i < count) {
        const std::size_t size = std::min(kStretch, count - i);
        for (std::size_t j = 0; j < size; ++j) {
            m.push(close[i + j]);
            s1[j] = m.flat_s1();
            s2[j] = m.flat_s2();
        }
        for (std::size_t j = 0; j < size; ++j) {
            value[i + j] = ShiftedMoments<2>::flat_variance(s1[j], s2[j], nf);
            has[i + j] = 1;
        }
        i += size;
    }
    moments_.resume(m);
}

Variance::Variance(std::size_t n) : moments_(n) {}

Expected<Variance, IndicatorError> Variance::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Variance(period);
}

IndicatorRow variance_row() {
    return make_row<Variance, InputKind::Close, ParamKind::Usize>(
        "Variance", {20},
        "population variance of the last n closes")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
