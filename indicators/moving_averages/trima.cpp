// Trima: triangular moving average, an SMA of length n − ⌊n/2⌋ over the
// closes feeding an SMA of length ⌊n/2⌋ + 1; the combined weights rise
// linearly to the middle of the n closes and fall back.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Trima {
public:
    static Expected<Trima, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close) {
        const auto a = first_.update(close);
        if (!a || !std::isfinite(*a)) return std::nullopt;
        const auto b = second_.update(*a);
        if (!b || !std::isfinite(*b)) return std::nullopt;
        return b;
    }
    void update_run(const double* close, std::size_t count, const RunOutput& out);
    std::size_t warmup_period() const { return n_; }

private:
    explicit Trima(std::size_t n) : n_(n), first_(n - n / 2), second_(n / 2 + 1) {}
    std::size_t n_;
    SimpleAverage first_;
    SimpleAverage second_;
};

// Once both averages are full, both run in registers on every close.
inline void Trima::update_run(const double* close, std::size_t count, const RunOutput& out) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    double* const value = out.value;
    std::uint8_t* const has = out.has;
    std::size_t i = warm_up(
        count, [&] { return second_.full(); }, [&](std::size_t k) { write_result(value, has, k, update(close[k])); });
    if (i == count) return;
    SimpleAverage::Steady first = first_.steady();
    SimpleAverage::Steady second = second_.steady();
    for (; i < count; ++i) {
        const double a = first.step(close[i]) / first.nf;
        double b = nan;
        if (std::isfinite(a)) [[likely]] b = second.step(a) / second.nf;
        const bool ok = std::isfinite(b);
        value[i] = ok ? b : nan;
        has[i] = ok ? 1 : 0;
    }
    first_.resume(first);
    second_.resume(second);
}

Expected<Trima, IndicatorError> Trima::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Trima(period);
}

IndicatorRow trima_row() {
    return make_row<Trima, InputKind::Close, ParamKind::Usize>(
        "Trima", {20},
        "triangular average: SMA(n − ⌊n/2⌋) of the closes fed to SMA(⌊n/2⌋ + 1)")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
