// WaveTrend: ci = (ap − esa)/(0.015·d) with ap the typical price, esa = EMA_p(ap) and d = EMA_p(|ap − esa|)
// (0 when d ≤ max(|esa|, 1)·16·ε); wt1 = EMA_q(ci), wt2 = SMA_r(wt1). Fields wt1, wt2.
//
// The tolerance on d keeps a flat stretch, whose deviation average decays
// towards 0 without reaching it, from turning rounding noise in ap − esa into
// a full-scale reading.

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/cci_window.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

class WaveTrend {
public:
    static constexpr std::array<std::string_view, 2> field_names{"wt1", "wt2"};

    static Expected<WaveTrend, IndicatorError> create(std::size_t channel, std::size_t average, std::size_t signal) {
        if (auto ok = check_periods({channel, average, signal}); !ok) return unexpected(ok.error());
        return WaveTrend(channel, average, signal);
    }

    std::optional<double> update(const Candle& c) {
        const double ap = typical_price(c);
        const Maybe esa = maybe(centre_.update(ap));
        if (!esa.has) return std::nullopt;
        const Maybe d = maybe(deviation_.update(std::fabs(ap - esa.value)));
        if (!d.has) return std::nullopt;
        constexpr double tolerance = 16.0 * std::numeric_limits<double>::epsilon();
        const double scale = std::fabs(esa.value) > 1.0 ? std::fabs(esa.value) : 1.0;
        const double ci = d.value <= scale * tolerance ? 0.0 : (ap - esa.value) / (0.015 * d.value);
        const Maybe wt1 = maybe(wave_.update(ci));
        if (!wt1.has) return std::nullopt;
        const Maybe wt2 = signal_.update(wt1.value);
        if (!wt2.has) return std::nullopt;
        out_ = {wt1.value, wt2.value};
        return out_[0];
    }
    // esa at p, d at 2p − 1, wt1 at 2p + q − 2, wt2 at 2p + q + r − 3.
    std::size_t warmup_period() const {
        return sat_sub(sat_add(sat_add(sat_mul(2, centre_.length()), wave_.length()), signal_.length()), 3);
    }
    std::span<const double> field_values() const { return out_; }

private:
    WaveTrend(std::size_t p, std::size_t q, std::size_t r) : centre_(p), deviation_(p), wave_(q), signal_(r) {}

    ExponentialAverage centre_;
    ExponentialAverage deviation_;
    ExponentialAverage wave_;
    WindowSum signal_;
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow wave_trend_row() {
    return make_row<WaveTrend, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
        "WaveTrend", {10, 21, 4},
        "WaveTrend: wt1 = EMA(q) of (tp − EMA(p))/(0.015·EMA(p) of |tp − EMA(p)|), wt2 = SMA(r) of wt1")
        .with_params({window_param("channel length", "p"),
                      window_param("average length", "q"),
                      window_param("signal length", "r")})
        .with_warmup("r + 2p + q − 3");
}

}  // namespace plenko
