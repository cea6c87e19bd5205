// The microstructure family: measures from the bar's trades, trades with the quote, order
// books, derivatives-market ticks and market-wide breadth snapshots, plus the leverage
// estimate over a reference series. They read only the records a caller supplies.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's
// order in the factory table.
IndicatorRow signed_volume_row();
IndicatorRow cumulative_volume_delta_row();
IndicatorRow trade_imbalance_row();
IndicatorRow amihud_illiquidity_row();
IndicatorRow pin_row();
IndicatorRow roll_measure_row();
IndicatorRow trade_sign_autocorrelation_row();
IndicatorRow vpin_row();
IndicatorRow effective_spread_row();
IndicatorRow realized_spread_row();
IndicatorRow kyles_lambda_row();
IndicatorRow quoted_spread_row();
IndicatorRow order_book_imbalance_top1_row();
IndicatorRow order_book_imbalance_top_n_row();
IndicatorRow order_book_imbalance_full_row();
IndicatorRow microprice_row();
IndicatorRow depth_slope_row();
IndicatorRow order_flow_imbalance_row();
IndicatorRow funding_rate_row();
IndicatorRow funding_implied_apr_row();
IndicatorRow funding_rate_mean_row();
IndicatorRow funding_rate_z_score_row();
IndicatorRow funding_basis_row();
IndicatorRow perpetual_premium_index_row();
IndicatorRow term_structure_basis_row();
IndicatorRow calendar_spread_row();
IndicatorRow long_short_ratio_row();
IndicatorRow taker_buy_sell_ratio_row();
IndicatorRow oi_to_volume_ratio_row();
IndicatorRow oi_weighted_row();
IndicatorRow open_interest_delta_row();
IndicatorRow open_interest_momentum_row();
IndicatorRow oi_price_divergence_row();
IndicatorRow liquidation_features_row();
IndicatorRow estimated_leverage_ratio_row();
IndicatorRow advance_decline_row();
IndicatorRow advance_decline_ratio_row();
IndicatorRow absolute_breadth_index_row();
IndicatorRow tick_index_row();
IndicatorRow ad_volume_line_row();
IndicatorRow cumulative_volume_index_row();
IndicatorRow up_down_volume_ratio_row();
IndicatorRow trin_row();
IndicatorRow mcclellan_oscillator_row();
IndicatorRow mcclellan_summation_index_row();
IndicatorRow breadth_thrust_row();
IndicatorRow new_highs_new_lows_row();
IndicatorRow high_low_index_row();
IndicatorRow percent_above_ma_row();
IndicatorRow bullish_percent_index_row();

// Appends every family row to rows, one add call per factory declared above. The order of these
// calls is the family's order in the factory table, so a new member needs both a declaration above
// and an add call here, placed where it should sit. Moving a call moves that row's position.
void register_microstructure(FamilyRows& rows) {
    // Trade-input rows lead this list. Signed volume, trade imbalance, Roll measure, trade-sign
    // autocorrelation and Vpin, each made with InputKind::Trades in its own file, sit in this
    // block.
    rows.add(signed_volume_row());
    rows.add(cumulative_volume_delta_row());
    rows.add(trade_imbalance_row());
    rows.add(amihud_illiquidity_row());
    rows.add(pin_row());
    rows.add(roll_measure_row());
    rows.add(trade_sign_autocorrelation_row());
    rows.add(vpin_row());
    rows.add(effective_spread_row());
    rows.add(realized_spread_row());
    rows.add(kyles_lambda_row());
    rows.add(quoted_spread_row());
    rows.add(order_book_imbalance_top1_row());
    rows.add(order_book_imbalance_top_n_row());
    rows.add(order_book_imbalance_full_row());
    rows.add(microprice_row());
    rows.add(depth_slope_row());
    rows.add(order_flow_imbalance_row());
    // The derivatives-tick rows start here. Taker buy/sell ratio and term-structure basis in this
    // block each read a DerivativesTick.
    rows.add(funding_rate_row());
    rows.add(funding_implied_apr_row());
    rows.add(funding_rate_mean_row());
    rows.add(funding_rate_z_score_row());
    rows.add(funding_basis_row());
    rows.add(perpetual_premium_index_row());
    rows.add(term_structure_basis_row());
    rows.add(calendar_spread_row());
    rows.add(long_short_ratio_row());
    rows.add(taker_buy_sell_ratio_row());
    rows.add(oi_to_volume_ratio_row());
    rows.add(oi_weighted_row());
    rows.add(open_interest_delta_row());
    rows.add(open_interest_momentum_row());
    rows.add(oi_price_divergence_row());
    rows.add(liquidation_features_row());
    rows.add(estimated_leverage_ratio_row());
    // The breadth rows close the list. Tick index, Trin and the up/down volume ratio in this block
    // each take a CrossSection snapshot.
    rows.add(advance_decline_row());
    rows.add(advance_decline_ratio_row());
    rows.add(absolute_breadth_index_row());
    rows.add(tick_index_row());
    rows.add(ad_volume_line_row());
    rows.add(cumulative_volume_index_row());
    rows.add(up_down_volume_ratio_row());
    rows.add(trin_row());
    rows.add(mcclellan_oscillator_row());
    rows.add(mcclellan_summation_index_row());
    rows.add(breadth_thrust_row());
    rows.add(new_highs_new_lows_row());
    rows.add(high_low_index_row());
    rows.add(percent_above_ma_row());
    rows.add(bullish_percent_index_row());
}

}  // namespace plenko
