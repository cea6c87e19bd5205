// Smi: stochastic momentum index, 100·ds(rel)/(0.5·ds(range)) with rel = close − midpoint(HH, LL) and
// range = HH − LL over q candles, ds the exponential average r then s; 0 when ds(range) is 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/midpoint.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/candle_range.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"

namespace plenko {

// Each candle enters a q-candle range. Once that range is full, two values go through two
// exponential averages in series, r then s: the close's offset from the range midpoint, and the
// range width. The second averages are fed only after both first averages yield.
class Smi {
public:
    static Expected<Smi, IndicatorError> create(std::size_t lookback, std::size_t first, std::size_t second) {
        if (auto ok = check_periods({lookback, first, second}); !ok) return unexpected(ok.error());
        return Smi(lookback, first, second);
    }

    std::optional<double> update(const Candle& c) {
        range_.push(c);
        // Nothing reaches the averages before q candles are in, so both first smoothings begin on
        // the q-th candle.
        if (!range_.full()) return std::nullopt;
        const double highest = range_.highest();
        const double lowest = range_.lowest();
        const Maybe rel1 = maybe(relative_first_.update(c.close - safe_midpoint(highest, lowest)));
        const Maybe span1 = maybe(span_first_.update(highest - lowest));
        // Both first averages have length r and get one input per bar, so they become ready on the
        // same bar; either one failing holds back the second stage.
        if (!rel1.has || !span1.has) return std::nullopt;
        const Maybe rel = maybe(relative_second_.update(rel1.value));
        const Maybe span = maybe(span_second_.update(span1.value));
        if (!rel.has || !span.has) return std::nullopt;
        // A zero smoothed range, as from a run of flat candles, gives 0 instead of dividing by
        // zero.
        if (span.value == 0.0) return 0.0;
        // The 0.5 turns the range into its half width. With constant candles of HH 12 and LL 8 and
        // a close of 12, rel = 12 − 10 = 2 and span = 4, so the value is 100·2/(0.5·4) = 100.
        return 100.0 * rel.value / (0.5 * span.value);
    }
    // The range is full at candle q, and the r and s stages each add their length less one. For q
    // = 10, r = 3, s = 3 that is 10 + 3 + 3 − 2 = 14.
    std::size_t warmup_period() const {
        return sat_sub(sat_add(sat_add(range_.length(), relative_first_.length()), relative_second_.length()), 2);
    }

private:
    // The relative and span averages share r and s, which keeps the numerator and denominator
    // smoothed alike and in step.
    Smi(std::size_t q, std::size_t r, std::size_t s)
        : range_(q), relative_first_(r), relative_second_(s), span_first_(r), span_second_(s) {}

    CandleRange range_;
    ExponentialAverage relative_first_;
    ExponentialAverage relative_second_;
    ExponentialAverage span_first_;
    ExponentialAverage span_second_;
};

IndicatorRow smi_row() {
    return make_row<Smi, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
        "Smi", {10, 3, 3},
        "stochastic momentum: 100·ds(close − mid(HH, LL))/(0.5·ds(HH − LL)) over q candles, ds = EMA(r) then EMA(s)")
        .with_params({window_param("lookback", "q"),
                      window_param("first smoothing", "r"),
                      window_param("second smoothing", "s")})
        .with_warmup("q + r + s − 2");
}

}  // namespace plenko
