/*
 * Declares RogersSatchellVolatility as a thin wrapper over RangeEstimator. RogersSatchellTerm
 * supplies the per-candle term and the rule that turns the summed terms into a variance, and the
 * estimator is built with the window length and the periods per year.
 */
#pragma once
// RogersSatchellVolatility: σ² = mean over the last n candles of
// ln(high/close)·ln(high/open) + ln(low/close)·ln(low/open), yielded as
// √(max(σ², 0)) · √periods · 100.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/volatility/cores/range_estimator.hpp"

namespace plenko {

struct RogersSatchellTerm {
    // A ratio that is zero or negative makes std::log give -inf or NaN, and that result goes into
    // the sum. Example: h = 11, l = 9, o = c = 10 gives ln(1.1)² + ln(0.9)² ≈ 0.0091 + 0.0111 =
    // 0.0202.
    static double of(const Candle& c) {
        return std::log(c.high / c.close) * std::log(c.high / c.open) +
               std::log(c.low / c.close) * std::log(c.low / c.open);
    }
    // A plain mean that divides by n, not n − 1.
    static double variance(double sum, double n) { return sum / n; }
};

class RogersSatchellVolatility {
public:
    static Expected<RogersSatchellVolatility, IndicatorError> create(std::size_t period, std::size_t periods_per_year);

    std::optional<double> update(const Candle& c) { return core_.update(c); }
    std::size_t warmup_period() const { return core_.length(); }

private:
    RogersSatchellVolatility(std::size_t n, std::size_t periods) : core_(n, periods) {}
    RangeEstimator<RogersSatchellTerm> core_;
};

}  // namespace plenko
