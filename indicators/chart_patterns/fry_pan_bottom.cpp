// FryPanBottom: +1 when the lowest of the last n closes (its first
// occurrence) lies in the middle half of the window, n/4 ≤ j < n − n/4, and
// the newest close is above both the oldest close and that low, else 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/chart_patterns/cores/rounding_turn.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class FryPanBottom {
public:
    static Expected<FryPanBottom, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) { return turn_.update(c.close); }
    std::size_t warmup_period() const { return turn_.length(); }

private:
    explicit FryPanBottom(std::size_t n) : turn_(n) {}

    RoundingTurn<Turn::Bottom> turn_;
};

Expected<FryPanBottom, IndicatorError> FryPanBottom::create(std::size_t period) {
    if (period < 5) return unexpected(IndicatorError::invalid_period("frying pan bottom needs period >= 5"));
    if (period > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    return FryPanBottom(period);
}

IndicatorRow fry_pan_bottom_row() {
    return make_row<FryPanBottom, InputKind::Candle, ParamKind::Usize>(
        "FryPanBottom", {20},
        "+1 when the lowest of n closes lies in the middle half of the window and the close is back above the "
        "first close")
        .with_params({window_param("period", "n").at_least(5)})
        .with_warmup("n");
}

}  // namespace plenko
