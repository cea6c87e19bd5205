// The trend family: Wilder's directional-movement system, the trend-presence
// filters, the parabolic stop-and-reverse systems, the volatility,
// percentage, step and brick trailing stops with their direction state
// machines, and the swing and line-break trackers.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's
// order in the factory table.
IndicatorRow plus_dm_row();
// MinusDm and MinusDi, like the rows declared next to them, are each an alias of
// DirectionalReading over the same directional-movement core, differing only in the field they
// select.
IndicatorRow minus_dm_row();
IndicatorRow plus_di_row();
IndicatorRow minus_di_row();
IndicatorRow dx_row();
IndicatorRow adx_row();
IndicatorRow adxr_row();
IndicatorRow aroon_row();
IndicatorRow aroon_oscillator_row();
IndicatorRow vortex_row();
IndicatorRow rwi_row();
IndicatorRow choppiness_index_row();
IndicatorRow vertical_horizontal_filter_row();
// Declared here but defined in its own source file, which builds the clamped, smoothed efficiency
// row.
IndicatorRow polarized_fractal_efficiency_row();
IndicatorRow ttm_trend_row();
IndicatorRow elder_ray_row();
IndicatorRow alligator_row();
// The gator oscillator row is listed right after the Alligator row, whose lines it derives from.
IndicatorRow gator_oscillator_row();
// Psar is listed right before sar_ext_row.
IndicatorRow psar_row();
IndicatorRow sar_ext_row();
IndicatorRow super_trend_row();
IndicatorRow atr_trailing_stop_row();
IndicatorRow atr_ratchet_row();
IndicatorRow chandelier_exit_row();
IndicatorRow chande_kroll_stop_row();
// The Kase stop rejects a period below 2, as does the random walk index at rwi_row.
IndicatorRow kase_dev_stop_row();
IndicatorRow elder_safe_zone_row();
IndicatorRow volty_stop_row();
IndicatorRow yoyo_exit_row();
// The modified moving average stop yields from bar n, one bar earlier than the n + 1 warmup of the
// HiLo activator.
IndicatorRow modified_ma_stop_row();
IndicatorRow donchian_stop_row();
IndicatorRow hi_lo_activator_row();
// The Nrtr, percentage and renko stops each have a warmup of 1.
IndicatorRow nrtr_row();
IndicatorRow percentage_trailing_stop_row();
IndicatorRow step_trailing_stop_row();
IndicatorRow renko_trailing_stop_row();
IndicatorRow time_based_stop_row();
IndicatorRow zig_zag_row();
// New price lines requires a count of at least 2.
IndicatorRow new_price_lines_row();
IndicatorRow three_line_break_row();

// Each row is built by a call to its maker and handed to rows.add, one call per declared maker.
void register_trend(FamilyRows& rows) {
    rows.add(plus_dm_row());
    rows.add(minus_dm_row());
    rows.add(plus_di_row());
    rows.add(minus_di_row());
    rows.add(dx_row());
    rows.add(adx_row());
    rows.add(adxr_row());
    rows.add(aroon_row());
    rows.add(aroon_oscillator_row());
    rows.add(vortex_row());
    rows.add(rwi_row());
    rows.add(choppiness_index_row());
    rows.add(vertical_horizontal_filter_row());
    // The row is added here in the same position it holds among the declarations above.
    rows.add(polarized_fractal_efficiency_row());
    rows.add(ttm_trend_row());
    rows.add(elder_ray_row());
    rows.add(alligator_row());
    // Its defaults are jaw 13, teeth 8, lips 5.
    rows.add(gator_oscillator_row());
    rows.add(psar_row());
    rows.add(sar_ext_row());
    rows.add(super_trend_row());
    rows.add(atr_trailing_stop_row());
    rows.add(atr_ratchet_row());
    rows.add(chandelier_exit_row());
    rows.add(chande_kroll_stop_row());
    // Its defaults are period 20 and multiplier 2.
    rows.add(kase_dev_stop_row());
    rows.add(elder_safe_zone_row());
    rows.add(volty_stop_row());
    rows.add(yoyo_exit_row());
    rows.add(modified_ma_stop_row());
    rows.add(donchian_stop_row());
    rows.add(hi_lo_activator_row());
    // Its default percentage is 2.
    rows.add(nrtr_row());
    rows.add(percentage_trailing_stop_row());
    rows.add(step_trailing_stop_row());
    rows.add(renko_trailing_stop_row());
    rows.add(time_based_stop_row());
    rows.add(zig_zag_row());
    // Its default count is 8.
    rows.add(new_price_lines_row());
    rows.add(three_line_break_row());
}

}  // namespace plenko
