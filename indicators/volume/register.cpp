// The volume family: the cumulative accumulation lines, the money-flow
// ratios, the volume-weighted prices and the volume oscillators. Every
// member reads whole candles, volume included.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's
// order in the factory table.
IndicatorRow obv_row();
IndicatorRow adl_row();
IndicatorRow wad_row();
IndicatorRow ad_oscillator_row();
IndicatorRow volume_price_trend_row();
IndicatorRow nvi_row();
IndicatorRow pvi_row();
IndicatorRow intraday_intensity_row();
IndicatorRow market_facilitation_index_row();
IndicatorRow vwap_row();
IndicatorRow anchored_vwap_row();
IndicatorRow session_vwap_row();
IndicatorRow rolling_vwap_row();
IndicatorRow chaikin_money_flow_row();
IndicatorRow chaikin_oscillator_row();
IndicatorRow mfi_row();
IndicatorRow twiggs_money_flow_row();
IndicatorRow force_index_row();
IndicatorRow ease_of_movement_row();
IndicatorRow volume_rsi_row();
IndicatorRow vzo_row();
IndicatorRow tsv_row();
IndicatorRow kvo_row();
IndicatorRow volume_oscillator_row();
IndicatorRow volume_weighted_macd_row();
IndicatorRow demand_index_row();
IndicatorRow better_volume_row();
IndicatorRow equivolume_row();
IndicatorRow candle_volume_row();
IndicatorRow trade_volume_index_row();

void register_volume(FamilyRows& rows) {
    rows.add(obv_row());
    rows.add(adl_row());
    rows.add(wad_row());
    rows.add(ad_oscillator_row());
    rows.add(volume_price_trend_row());
    rows.add(nvi_row());
    rows.add(pvi_row());
    rows.add(intraday_intensity_row());
    rows.add(market_facilitation_index_row());
    rows.add(vwap_row());
    rows.add(anchored_vwap_row());
    rows.add(session_vwap_row());
    rows.add(rolling_vwap_row());
    rows.add(chaikin_money_flow_row());
    rows.add(chaikin_oscillator_row());
    rows.add(mfi_row());
    rows.add(twiggs_money_flow_row());
    rows.add(force_index_row());
    rows.add(ease_of_movement_row());
    rows.add(volume_rsi_row());
    rows.add(vzo_row());
    rows.add(tsv_row());
    rows.add(kvo_row());
    rows.add(volume_oscillator_row());
    rows.add(volume_weighted_macd_row());
    rows.add(demand_index_row());
    rows.add(better_volume_row());
    rows.add(equivolume_row());
    rows.add(candle_volume_row());
    rows.add(trade_volume_index_row());
}

}  // namespace plenko
