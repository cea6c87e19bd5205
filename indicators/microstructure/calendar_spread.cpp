// CalendarSpread: spread of the dated future over the perpetual's mark, (future − mark)/mark, unguarded.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

class CalendarSpread {
public:
    static CalendarSpread create() { return {}; }

    std::optional<double> update(const DerivativesTick& d) {
        if (!microstructure::all_finite(d.future_price, d.mark_price)) return std::nullopt;
        return microstructure::relative_difference(d.future_price, d.mark_price);
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow calendar_spread_row() {
    return make_row<CalendarSpread, InputKind::Derivatives>("CalendarSpread", {}, "(future − mark)/mark")
        .with_warmup("1");
}

}  // namespace plenko
