// The moving-average family: smoothers of the close, their lag-reduced and
// adaptive descendants, volume-weighted averages and one-bar price
// transforms. Every member yields a single value.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's
// order in the factory table.
IndicatorRow sma_row();
IndicatorRow wma_row();
IndicatorRow ema_row();
IndicatorRow smma_row();
IndicatorRow dema_row();
IndicatorRow tema_row();
IndicatorRow t3_row();
IndicatorRow generalized_dema_row();
IndicatorRow zlema_row();
IndicatorRow trima_row();
IndicatorRow hma_row();
IndicatorRow ehma_row();
IndicatorRow alma_row();
IndicatorRow sine_weighted_ma_row();
IndicatorRow kama_row();
IndicatorRow vidya_row();
IndicatorRow frama_row();
IndicatorRow jma_row();
IndicatorRow mcginley_dynamic_row();
IndicatorRow holt_winters_row();
IndicatorRow geometric_ma_row();
IndicatorRow median_ma_row();
IndicatorRow mid_point_row();
IndicatorRow mid_price_row();
IndicatorRow vwma_row();
IndicatorRow evwma_row();
IndicatorRow avg_price_row();
IndicatorRow median_price_row();
IndicatorRow typical_price_row();
IndicatorRow weighted_close_row();

void register_moving_averages(FamilyRows& rows) {
    rows.add(sma_row());
    rows.add(wma_row());
    rows.add(ema_row());
    rows.add(smma_row());
    rows.add(dema_row());
    rows.add(tema_row());
    rows.add(t3_row());
    rows.add(generalized_dema_row());
    rows.add(zlema_row());
    rows.add(trima_row());
    rows.add(hma_row());
    rows.add(ehma_row());
    rows.add(alma_row());
    rows.add(sine_weighted_ma_row());
    rows.add(kama_row());
    rows.add(vidya_row());
    rows.add(frama_row());
    rows.add(jma_row());
    rows.add(mcginley_dynamic_row());
    rows.add(holt_winters_row());
    rows.add(geometric_ma_row());
    rows.add(median_ma_row());
    rows.add(mid_point_row());
    rows.add(mid_price_row());
    rows.add(vwma_row());
    rows.add(evwma_row());
    rows.add(avg_price_row());
    rows.add(median_price_row());
    rows.add(typical_price_row());
    rows.add(weighted_close_row());
}

}  // namespace plenko
