// DumplingTop: −1 when the highest of the last n closes (its first
// occurrence) lies in the middle half of the window, n/4 ≤ j < n − n/4, and
// the newest close is below both the oldest close and that high, else 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/chart_patterns/cores/rounding_turn.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class DumplingTop {
public:
    static Expected<DumplingTop, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) { return turn_.update(c.close); }
    std::size_t warmup_period() const { return turn_.length(); }

private:
    explicit DumplingTop(std::size_t n) : turn_(n) {}

    RoundingTurn<Turn::Top> turn_;
};

Expected<DumplingTop, IndicatorError> DumplingTop::create(std::size_t period) {
    if (period < 5) return unexpected(IndicatorError::invalid_period("dumpling top needs period >= 5"));
    if (period > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    return DumplingTop(period);
}

IndicatorRow dumpling_top_row() {
    return make_row<DumplingTop, InputKind::Candle, ParamKind::Usize>(
        "DumplingTop", {20},
        "-1 when the highest of n closes lies in the middle half of the window and the close is back below the "
        "first close")
        .with_params({window_param("period", "n").at_least(5)})
        .with_warmup("n");
}

}  // namespace plenko
