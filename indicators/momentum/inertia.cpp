// Inertia: the least-squares line of length r through the relative volatility index RviVolatility(v) of the
// closes, read at the newest bar.
//
// With v = 1 the standard deviation of one close is 0, so neither smoothed
// series ever moves from 0 and the index reads 50 from the first bar on
// (which counts as neither up nor down); the regression then starts at once.

#include <cstddef>
#include <optional>
#include <utility>

#include "indicators/blocks/sliding_regression.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"
#include "indicators/volatility/rvi_volatility.hpp"

namespace plenko {

class Inertia {
public:
    static Expected<Inertia, IndicatorError> create(std::size_t volatility_length, std::size_t regression_length) {
        if (auto ok = check_periods({volatility_length, regression_length}); !ok) return unexpected(ok.error());
        if (regression_length < 2) {
            return unexpected(IndicatorError::invalid_period("linear regression needs period >= 2"));
        }
        if (volatility_length == 1) return Inertia(std::nullopt, 1, regression_length);
        return Inertia(*RviVolatility::create(volatility_length), volatility_length, regression_length);
    }

    std::optional<double> update(const Candle& c) {
        const Maybe rvi = volatility_ ? maybe(volatility_->update(c.close)) : Maybe{50.0, true};
        if (!rvi.has) return std::nullopt;
        fit_.push(rvi.value);
        if (!fit_.full()) return std::nullopt;
        return fit_.value_at(static_cast<double>(fit_.length()) - 1.0);
    }
    // The index yields first at 2v − 1, the line r − 1 values later.
    std::size_t warmup_period() const { return sat_sub(sat_add(sat_mul(2, volatility_length_), fit_.length()), 2); }

private:
    Inertia(std::optional<RviVolatility> volatility, std::size_t v, std::size_t r)
        : volatility_(std::move(volatility)), fit_(r), volatility_length_(v) {}

    std::optional<RviVolatility> volatility_;  // absent for v = 1
    SlidingRegression fit_;
    std::size_t volatility_length_;
};

IndicatorRow inertia_row() {
    return make_row<Inertia, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "Inertia", {14, 20}, "linear regression value over r bars of the relative volatility index RviVolatility(v)")
        .with_params({window_param("volatility length", "v"), window_param("regression length", "r").at_least(2)})
        .with_warmup("2v + r − 2");
}

}  // namespace plenko
