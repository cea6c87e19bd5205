// The DeMark family: the setup and countdown counters, the wave count, the
// setup-derived levels, the oscillators, the moving-average pair, the
// next-bar projections and the one-bar signal patterns. Every member reads
// whole candles.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's
// order in the factory table.
IndicatorRow td_setup_row();
IndicatorRow td_countdown_row();
IndicatorRow td_combo_row();
IndicatorRow td_sequential_row();
IndicatorRow td_d_wave_row();
IndicatorRow td_lines_row();
IndicatorRow td_risk_level_row();
IndicatorRow td_de_marker_row();
IndicatorRow td_pressure_row();
IndicatorRow td_rei_row();
IndicatorRow td_moving_average_row();
IndicatorRow td_range_projection_row();
IndicatorRow demark_pivots_row();
IndicatorRow td_clop_row();
IndicatorRow td_clopwin_row();
IndicatorRow td_open_row();
IndicatorRow td_camouflage_row();
IndicatorRow td_propulsion_row();
IndicatorRow td_trap_row();
IndicatorRow td_differential_row();

void register_demark(FamilyRows& rows) {
    rows.add(td_setup_row());
    rows.add(td_countdown_row());
    rows.add(td_combo_row());
    rows.add(td_sequential_row());
    rows.add(td_d_wave_row());
    rows.add(td_lines_row());
    rows.add(td_risk_level_row());
    rows.add(td_de_marker_row());
    rows.add(td_pressure_row());
    rows.add(td_rei_row());
    rows.add(td_moving_average_row());
    rows.add(td_range_projection_row());
    rows.add(demark_pivots_row());
    rows.add(td_clop_row());
    rows.add(td_clopwin_row());
    rows.add(td_open_row());
    rows.add(td_camouflage_row());
    rows.add(td_propulsion_row());
    rows.add(td_trap_row());
    rows.add(td_differential_row());
}

}  // namespace plenko
