// The market-profile family: rolling volume and time-price-opportunity
// histograms with their point of control, value area, volume nodes, shape,
// single prints and naked points of control; volume-weighted support and
// resistance; opening range, initial balance and the local session ranges.
// Every member reads the whole candle.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's
// order in the factory table.
IndicatorRow volume_profile_row();
IndicatorRow tpo_profile_row();
IndicatorRow value_area_row();
IndicatorRow composite_profile_row();
IndicatorRow high_low_volume_nodes_row();
IndicatorRow profile_shape_row();
IndicatorRow single_prints_row();
IndicatorRow naked_poc_row();
IndicatorRow volume_weighted_sr_row();
IndicatorRow opening_range_row();
IndicatorRow initial_balance_row();
IndicatorRow session_high_low_row();
IndicatorRow session_range_row();

void register_market_profile(FamilyRows& rows) {
    rows.add(volume_profile_row());
    rows.add(tpo_profile_row());
    rows.add(value_area_row());
    rows.add(composite_profile_row());
    rows.add(high_low_volume_nodes_row());
    rows.add(profile_shape_row());
    rows.add(single_prints_row());
    rows.add(naked_poc_row());
    rows.add(volume_weighted_sr_row());
    rows.add(opening_range_row());
    rows.add(initial_balance_row());
    rows.add(session_high_low_row());
    rows.add(session_range_row());
}

}  // namespace plenko
