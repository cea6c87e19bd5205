// RollMeasure: Roll's effective spread 2·√(−c) from the lag-1 autocovariance c of the last n
// trade-price changes; 0 when c is not negative.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/blocks/window_mean.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/trade_terms.hpp"

namespace plenko {

class RollMeasure {
public:
    static Expected<RollMeasure, IndicatorError> create(std::size_t period) {
        // This runs before the general period check, so a period of 1 or 2 is refused with this
        // message whatever check_period would say.
        if (period < 3) return unexpected(IndicatorError::invalid_period("Roll measure needs period >= 3"));
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return RollMeasure(period);
    }

    std::optional<double> update(std::span<const Trade> trades) {
        return microstructure::last_trade_result(trades, [&](const Trade& t) { return on_trade(t); });
    }

    // n changes need n + 1 trades, because the first trade only records a price and yields no
    // change.
    std::size_t warmup_period() const { return sat_add(changes_.length(), 1); }

private:
    explicit RollMeasure(std::size_t n) : changes_(n) {}

    std::optional<double> on_trade(const Trade& t) {
        // The price is stored before the early return, so the second trade's change is measured
        // against the first.
        const bool first = !has_previous_;
        const double change = t.price - previous_;
        previous_ = t.price;
        has_previous_ = true;
        if (first) return std::nullopt;
        changes_.push(change);
        if (!changes_.full()) return std::nullopt;
        const double m = window_mean(changes_);
        // Sums the products of neighbouring deviations from the window mean, oldest to newest; n
        // changes give n − 1 pairs. For example, n = 3 with changes +1, −1, +1 has mean 1/3 and
        // deviations 2/3, −4/3, 2/3. The products are −8/9 twice, so c = −16/9 / 2 = −8/9 and the
        // result is 2·√(8/9) ≈ 1.886.
        double sum = 0.0;
        double before = changes_[0] - m;
        for (std::size_t i = 1; i < changes_.length(); ++i) {
            const double now = changes_[i] - m;
            sum = sum + now * before;
            before = now;
        }
        const double c = sum / static_cast<double>(changes_.length() - 1);
        // A covariance of 0 or above has no real root, so it reads 0 rather than NaN.
        return c < 0.0 ? 2.0 * std::sqrt(-c) : 0.0;
    }

    RingWindow<double> changes_;
    double previous_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow roll_measure_row() {
    return make_row<RollMeasure, InputKind::Trades, ParamKind::Usize>(
               "RollMeasure", {20},
               "2·√(−c) with c the lag-1 autocovariance of the last n trade-price changes; 0 unless c < 0")
        .with_params({window_param("trades", "n").at_least(3)})
        .with_warmup("n + 1");
}

}  // namespace plenko
