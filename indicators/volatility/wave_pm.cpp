// WavePm: d = close − close n bars back, o = d²; A = exponential average of o
// over m (seeded with its plain mean); u = 1 − exp(−o/(2A)), 0 when A ≤ 0;
// the value is 100 times the exponential average of u over m.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class WavePm {
public:
    static Expected<WavePm, IndicatorError> create(std::size_t lag, std::size_t smoothing);

    std::optional<double> update(double close);
    std::size_t warmup_period() const {
        return sat_sub(sat_add(closes_.length(), sat_mul(2, power_.length())), 1);
    }

private:
    WavePm(std::size_t n, std::size_t m) : closes_(n), power_(m), shaped_(m) {}

    RingWindow<double> closes_;  // the last n closes; the oldest is n bars back once full
    ExponentialAverage power_;
    ExponentialAverage shaped_;
};

Expected<WavePm, IndicatorError> WavePm::create(std::size_t lag, std::size_t smoothing) {
    if (auto ok = check_period(lag); !ok) return unexpected(ok.error());
    if (auto ok = check_period(smoothing); !ok) return unexpected(ok.error());
    return WavePm(lag, smoothing);
}

std::optional<double> WavePm::update(double close) {
    const auto back = closes_.push(close);
    if (!back) return std::nullopt;
    const double d = close - *back;
    const double o = d * d;
    const auto a = power_.update(o);
    if (!a) return std::nullopt;
    const double u = *a > 0.0 ? 1.0 - std::exp(-o / (2.0 * *a)) : 0.0;
    const auto shaped = shaped_.update(u);
    if (!shaped) return std::nullopt;
    return 100.0 * *shaped;
}

IndicatorRow wave_pm_row() {
    return make_row<WavePm, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "WavePm", {14, 100},
        "100·EMA(m) of 1 - exp(-d^2/(2·EMA(m) of d^2)), d = close - close n bars back")
        .with_params({window_param("lag", "n"), window_param("smoothing", "m")})
        .with_warmup("n + 2m − 1");
}

}  // namespace plenko
