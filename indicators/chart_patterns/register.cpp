// The chart_patterns family: chart and harmonic patterns recognised in the
// latest confirmed 5 % swings, the three-candle tower and the rounded top
// and bottom over a window of closes. Every member yields +1, -1 or 0.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's
// order in the factory table.
IndicatorRow double_top_bottom_row();
IndicatorRow triple_top_bottom_row();
IndicatorRow head_and_shoulders_row();
IndicatorRow wedge_row();
IndicatorRow triangle_row();
IndicatorRow rectangle_range_row();
IndicatorRow flag_pennant_row();
IndicatorRow cup_and_handle_row();
IndicatorRow abcd_row();
IndicatorRow gartley_row();
IndicatorRow bat_row();
IndicatorRow butterfly_row();
IndicatorRow crab_row();
IndicatorRow shark_row();
IndicatorRow cypher_row();
IndicatorRow three_drives_row();
IndicatorRow tower_top_bottom_row();
IndicatorRow dumpling_top_row();
IndicatorRow fry_pan_bottom_row();

void register_chart_patterns(FamilyRows& rows) {
    rows.add(double_top_bottom_row());
    rows.add(triple_top_bottom_row());
    rows.add(head_and_shoulders_row());
    rows.add(wedge_row());
    rows.add(triangle_row());
    rows.add(rectangle_range_row());
    rows.add(flag_pennant_row());
    rows.add(cup_and_handle_row());
    rows.add(abcd_row());
    rows.add(gartley_row());
    rows.add(bat_row());
    rows.add(butterfly_row());
    rows.add(crab_row());
    rows.add(shark_row());
    rows.add(cypher_row());
    rows.add(three_drives_row());
    rows.add(tower_top_bottom_row());
    rows.add(dumpling_top_row());
    rows.add(fry_pan_bottom_row());
}

}  // namespace plenko
