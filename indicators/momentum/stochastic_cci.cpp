// StochasticCci: the stochastic of the CCI, 100·(cci − min)/(max − min) over the last n CCI(n) values; 50 when
// max = min.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/cci_window.hpp"
#include "indicators/momentum/cores/sliding_extremes.hpp"

namespace plenko {

// Each candle's typical price goes into an n-wide CCI window. Each CCI it gives goes into an
// n-wide min/max window, and the newest CCI is scaled within that window.
class StochasticCci {
public:
    static Expected<StochasticCci, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return StochasticCci(period);
    }

    std::optional<double> update(const Candle& c) {
        window_.push(typical_price(c));
        if (!window_.full()) return std::nullopt;
        const double cci = window_.value();
        values_.push(cci);
        // The CCI window and the extremes window share the one period n.
        if (!values_.full()) return std::nullopt;
        const double highest = values_.highest();
        const double lowest = values_.lowest();
        // All n CCI values being equal gives 50 instead of a zero division.
        if (highest == lowest) return 50.0;
        return 100.0 * (cci - lowest) / (highest - lowest);
    }
    // The first CCI appears at candle n, and n of them fill the window at candle 2n − 1, so 14
    // gives 27.
    std::size_t warmup_period() const { return sat_sub(sat_mul(2, window_.length()), 1); }

private:
    explicit StochasticCci(std::size_t n) : window_(n), values_(n) {}
    CciWindow window_;
    SlidingExtremes values_;  // the last n CCI values
};

IndicatorRow stochastic_cci_row() {
    return make_row<StochasticCci, InputKind::Candle, ParamKind::Usize>(
        "StochasticCci", {14}, "stochastic of CCI(n) over n values: 100·(cci − min)/(max − min); 50 when flat")
        .with_params({window_param("period", "n")})
        .with_warmup("2n − 1");
}

}  // namespace plenko
