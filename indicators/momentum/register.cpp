// The momentum family: rates of change, the relative-strength family and its
// adaptive and stochastic variants, the moving-average-convergence family,
// stochastic and channel-position oscillators and the composites built from
// them.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's
// order in the factory table.
IndicatorRow mom_row();
IndicatorRow roc_row();
IndicatorRow rocp_row();
IndicatorRow rocr_row();
IndicatorRow rocr100_row();
IndicatorRow cmo_row();
IndicatorRow rsi_row();
IndicatorRow rsx_row();
IndicatorRow rmi_row();
IndicatorRow adaptive_rsi_row();
IndicatorRow anchored_rsi_row();
IndicatorRow stoch_rsi_row();
IndicatorRow fisher_rsi_row();
IndicatorRow connors_rsi_row();
IndicatorRow derivative_oscillator_row();
IndicatorRow dynamic_momentum_index_row();
IndicatorRow apo_row();
// ppo_row and ppo_histogram_row both check fast and slow through check_ppo_periods, with defaults
// 12 and 26.
IndicatorRow ppo_row();
IndicatorRow ppo_histogram_row();
// macd_indicator_row and macd_histogram_row share the defaults 12, 26, 9 and the warmup text "slow
// + signal − 1".
IndicatorRow macd_indicator_row();
IndicatorRow macd_fix_row();
IndicatorRow macd_histogram_row();
IndicatorRow zero_lag_macd_row();
IndicatorRow elder_impulse_row();
IndicatorRow pmo_row();
IndicatorRow trix_row();
IndicatorRow tsi_row();
IndicatorRow stc_row();
IndicatorRow tii_row();
IndicatorRow kst_row();
IndicatorRow qqe_row();
IndicatorRow coppock_row();
IndicatorRow dpo_row();
IndicatorRow disparity_index_row();
IndicatorRow trend_strength_index_row();
IndicatorRow rolling_min_max_scaler_row();
IndicatorRow cci_row();
IndicatorRow adaptive_cci_row();
IndicatorRow stochastic_cci_row();
// pgo_row is the only row shown wrapped in with_first_value, because its first value can come
// after warmup.
IndicatorRow pgo_row();
IndicatorRow rvi_row();
IndicatorRow smi_row();
// qstick_row, like pgo_row, takes candles rather than closes.
IndicatorRow qstick_row();
IndicatorRow inertia_row();
IndicatorRow williams_r_row();
IndicatorRow stochastic_row();
IndicatorRow kase_permission_stochastic_row();
IndicatorRow wave_trend_row();
IndicatorRow balance_of_power_row();
IndicatorRow intraday_momentum_index_row();
IndicatorRow awesome_oscillator_row();
IndicatorRow accelerator_oscillator_row();
IndicatorRow awesome_oscillator_histogram_row();
IndicatorRow ultimate_oscillator_row();

// Rows are added one at a time in the same order as the declarations above. That call order is the
// family's order in the factory table, so moving a line here moves the indicator.
void register_momentum(FamilyRows& rows) {
    // mom_row is added first, so Mom leads the family.
    rows.add(mom_row());
    rows.add(roc_row());
    rows.add(rocp_row());
    rows.add(rocr_row());
    rows.add(rocr100_row());
    rows.add(cmo_row());
    rows.add(rsi_row());
    rows.add(rsx_row());
    rows.add(rmi_row());
    rows.add(adaptive_rsi_row());
    rows.add(anchored_rsi_row());
    rows.add(stoch_rsi_row());
    rows.add(fisher_rsi_row());
    rows.add(connors_rsi_row());
    rows.add(derivative_oscillator_row());
    rows.add(dynamic_momentum_index_row());
    rows.add(apo_row());
    rows.add(ppo_row());
    rows.add(ppo_histogram_row());
    // macd_indicator_row is added between ppo_histogram_row and macd_fix_row, the same place it
    // has in the declaration list.
    rows.add(macd_indicator_row());
    rows.add(macd_fix_row());
    rows.add(macd_histogram_row());
    rows.add(zero_lag_macd_row());
    rows.add(elder_impulse_row());
    rows.add(pmo_row());
    rows.add(trix_row());
    rows.add(tsi_row());
    rows.add(stc_row());
    rows.add(tii_row());
    rows.add(kst_row());
    rows.add(qqe_row());
    rows.add(coppock_row());
    rows.add(dpo_row());
    rows.add(disparity_index_row());
    rows.add(trend_strength_index_row());
    rows.add(rolling_min_max_scaler_row());
    rows.add(cci_row());
    rows.add(adaptive_cci_row());
    rows.add(stochastic_cci_row());
    // pgo_row is added between stochastic_cci_row and rvi_row, as in the declaration list.
    rows.add(pgo_row());
    rows.add(rvi_row());
    rows.add(smi_row());
    rows.add(qstick_row());
    rows.add(inertia_row());
    rows.add(williams_r_row());
    rows.add(stochastic_row());
    rows.add(kase_permission_stochastic_row());
    rows.add(wave_trend_row());
    rows.add(balance_of_power_row());
    rows.add(intraday_momentum_index_row());
    rows.add(awesome_oscillator_row());
    rows.add(accelerator_oscillator_row());
    rows.add(awesome_oscillator_histogram_row());
    // ultimate_oscillator_row is added last, so it closes the family.
    rows.add(ultimate_oscillator_row());
}

}  // namespace plenko
