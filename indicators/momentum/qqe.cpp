// Qqe: quantitative qualitative estimation, the exponentially smoothed RSI (rsi_ma) and a trailing line that
// ratchets a band of width w = factor·EMA_(2n−1)(EMA_(2n−1)(|Δ rsi_ma|)) around it. Fields rsi_ma,
// trailing_line.
//
// With r and r' the current and previous rsi_ma and L', S' the previous long
// and short bands: long = max(r − w, L') when r > L' and r' > L', else r − w;
// short = min(r + w, S') when r < S' and r' < S', else r + w. The trend turns
// +1 when r' ≤ S' and r > S', else −1 when r' ≥ L' and r < L'; otherwise it
// stays. The line is the long band in an up trend, the short band in a down
// trend. On the first bar with a width both bands start at r ∓ w, the trend is
// +1 and the line is the long band; that is the first value.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/relative_strength.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"

namespace plenko {

class Qqe {
public:
    static constexpr std::array<std::string_view, 2> field_names{"rsi_ma", "trailing_line"};

    static Expected<Qqe, IndicatorError> create(std::size_t rsi_length, std::size_t smoothing, double factor) {
        if (auto ok = check_periods({rsi_length, smoothing}); !ok) return unexpected(ok.error());
        if (!(factor > 0.0) || !std::isfinite(factor)) {
            return unexpected(IndicatorError::invalid_period("QQE factor must be a finite positive value"));
        }
        return Qqe(rsi_length, smoothing, factor);
    }

    std::optional<double> update(double close);
    // RSI at n + 1, rsi_ma at n + s, its first change one bar later, then two
    // averages of 2n − 1 values each: 5n + s − 3.
    std::size_t warmup_period() const {
        return sat_add(sat_add(sat_add(strength_.length(), smoothing_.length()), 1),
                       sat_mul(2, sat_sub(first_width_.length(), 1)));
    }
    std::span<const double> field_values() const { return out_; }

private:
    Qqe(std::size_t n, std::size_t s, double factor)
        : strength_(n), smoothing_(s), first_width_(2 * n - 1), second_width_(2 * n - 1), factor_(factor) {}

    RelativeStrength strength_;
    ExponentialAverage smoothing_;
    ExponentialAverage first_width_;
    ExponentialAverage second_width_;
    double factor_;
    double previous_rsi_ma_ = 0.0;
    bool has_previous_rsi_ma_ = false;
    double long_band_ = 0.0;
    double short_band_ = 0.0;
    double trend_ = 0.0;
    bool started_ = false;
    std::array<double, 2> out_{NAN, NAN};
};

std::optional<double> Qqe::update(double close) {
    const Maybe rsi = maybe(strength_.update(close));
    if (!rsi.has) return std::nullopt;
    const Maybe rsi_ma = maybe(smoothing_.update(rsi.value));
    if (!rsi_ma.has) return std::nullopt;
    const double r = rsi_ma.value;
    const bool had_previous = has_previous_rsi_ma_;
    const double previous = previous_rsi_ma_;
    previous_rsi_ma_ = r;
    has_previous_rsi_ma_ = true;
    if (!had_previous) return std::nullopt;

    const Maybe smoothed = maybe(first_width_.update(std::fabs(r - previous)));
    if (!smoothed.has) return std::nullopt;
    const Maybe width_average = maybe(second_width_.update(smoothed.value));
    if (!width_average.has) return std::nullopt;
    const double w = width_average.value * factor_;

    if (!started_) {
        long_band_ = r - w;
        short_band_ = r + w;
        trend_ = 1.0;
        started_ = true;
    } else {
        const double long_before = long_band_;
        const double short_before = short_band_;
        long_band_ = r > long_before && previous > long_before ? std::max(r - w, long_before) : r - w;
        short_band_ = r < short_before && previous < short_before ? std::min(r + w, short_before) : r + w;
        if (previous <= short_before && r > short_before) {
            trend_ = 1.0;
        } else if (previous >= long_before && r < long_before) {
            trend_ = -1.0;
        }
    }
    out_ = {r, trend_ > 0.0 ? long_band_ : short_band_};
    return out_[0];
}

IndicatorRow qqe_row() {
    return make_row<Qqe, InputKind::Close, ParamKind::Usize, ParamKind::Usize, ParamKind::F64>(
        "Qqe", {14, 5, 4.236},
        "QQE: EMA(s) of RSI(n) and a trailing line ratcheting r ∓ factor·EMA(2n−1)² of |Δ rsi_ma| around it")
        .with_params({window_param("RSI length", "n"),
                      window_param("smoothing", "s"),
                      number_param("factor", "factor").above(0)})
        .with_warmup("5n + s − 3");
}

}  // namespace plenko
