// The pivots family: floor-trader pivot sets of one candle, Fibonacci tools
// drawn between confirmed 5 % swings, the fractal pitchfork, the Murrey
// octave and the pivot-reversal signal.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's
// order in the factory table.
IndicatorRow classic_pivots_row();
IndicatorRow woodie_pivots_row();
IndicatorRow fibonacci_pivots_row();
IndicatorRow camarilla_row();
IndicatorRow central_pivot_range_row();
IndicatorRow fib_retracement_row();
IndicatorRow fib_extension_row();
IndicatorRow fib_projection_row();
IndicatorRow fib_fan_row();
IndicatorRow fib_arcs_row();
IndicatorRow fib_channel_row();
IndicatorRow fib_time_zones_row();
IndicatorRow fib_confluence_row();
IndicatorRow auto_fib_row();
IndicatorRow golden_pocket_row();
IndicatorRow andrews_pitchfork_row();
IndicatorRow murrey_math_lines_row();
IndicatorRow pivot_reversal_row();

void register_pivots(FamilyRows& rows) {
    rows.add(classic_pivots_row());
    rows.add(woodie_pivots_row());
    rows.add(fibonacci_pivots_row());
    rows.add(camarilla_row());
    rows.add(central_pivot_range_row());
    rows.add(fib_retracement_row());
    rows.add(fib_extension_row());
    rows.add(fib_projection_row());
    rows.add(fib_fan_row());
    rows.add(fib_arcs_row());
    rows.add(fib_channel_row());
    rows.add(fib_time_zones_row());
    rows.add(fib_confluence_row());
    rows.add(auto_fib_row());
    rows.add(golden_pocket_row());
    rows.add(andrews_pitchfork_row());
    rows.add(murrey_math_lines_row());
    rows.add(pivot_reversal_row());
}

}  // namespace plenko
