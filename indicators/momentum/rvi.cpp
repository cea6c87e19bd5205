// Rvi: relative vigor index, Σnum/Σden over the last n bars, num = ((c−o)₀ + 2(c−o)₁ + 2(c−o)₂ + (c−o)₃)/6 and
// den the same of high − low (subscript 0 the current candle); the previous value again while no denominator
// term in the window is non-zero (nothing before the first).
//
// The sums are carried like the simple-average core (re-summed every 16·n
// inputs), each exactly 0 while its window holds no non-zero term.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

namespace {

// (x₀ + 2x₁ + 2x₂ + x₃)/6 over a ring of four, x₀ the newest.
double symmetric_weighted(const RingWindow<double>& r) {
    return (r[3] + 2.0 * r[2] + 2.0 * r[1] + r[0]) / 6.0;
}

}  // namespace

class Rvi {
public:
    static Expected<Rvi, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Rvi(period);
    }

    std::optional<double> update(const Candle& c) {
        bodies_.push(c.close - c.open);
        ranges_.push(c.high - c.low);
        if (!bodies_.full()) return std::nullopt;
        numerators_.push(symmetric_weighted(bodies_));
        denominators_.push(symmetric_weighted(ranges_));
        if (!numerators_.full()) return std::nullopt;
        const double den = denominators_.sum();
        if (denominators_.any_nonzero() && den > 0.0) {
            value_ = numerators_.sum() / den;
            has_value_ = true;
        }
        if (!has_value_) return std::nullopt;
        return value_;
    }
    std::size_t warmup_period() const { return sat_add(numerators_.length(), 3); }

private:
    explicit Rvi(std::size_t n) : bodies_(4), ranges_(4), numerators_(n), denominators_(n) {}

    RingWindow<double> bodies_;  // close − open of the last four candles
    RingWindow<double> ranges_;  // high − low of the last four candles
    WindowSum numerators_;
    WindowSum denominators_;
    double value_ = 0.0;
    bool has_value_ = false;
};

IndicatorRow rvi_row() {
    return with_first_value(
        make_row<Rvi, InputKind::Candle, ParamKind::Usize>(
            "Rvi", {10},
            "relative vigor: Σ(1,2,2,1)/6-weighted (close − open) over Σ of the same of (high − low), n bars"),
        FirstValue::NotBeforeWarmup)
        .with_params({window_param("period", "n")})
        .with_warmup("n + 3");
}

}  // namespace plenko
