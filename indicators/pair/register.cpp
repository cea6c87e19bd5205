// The pair family: indicators relating the close to a second series, the reference
// (regression and hedge ratios, co-movement, statistics of the spread, causality and
// price discovery, relative strength). They read the reference only a caller supplies.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's
// order in the factory table.
IndicatorRow beta_row();
IndicatorRow alpha_row();
IndicatorRow treynor_ratio_row();
IndicatorRow beta_neutral_spread_row();
IndicatorRow cointegration_row();
IndicatorRow pairwise_beta_row();
IndicatorRow pair_spread_z_score_row();
IndicatorRow kalman_hedge_ratio_row();
IndicatorRow pearson_correlation_row();
IndicatorRow rolling_correlation_row();
IndicatorRow rolling_covariance_row();
IndicatorRow spearman_correlation_row();
IndicatorRow kendall_tau_row();
IndicatorRow lead_lag_cross_correlation_row();
IndicatorRow distance_ssd_row();
IndicatorRow information_ratio_row();
IndicatorRow ou_half_life_row();
IndicatorRow spread_ar1_coefficient_row();
IndicatorRow spread_hurst_row();
IndicatorRow variance_ratio_row();
IndicatorRow spread_bollinger_bands_row();
IndicatorRow granger_causality_row();
IndicatorRow hasbrouck_information_share_row();
IndicatorRow relative_strength_ab_row();

void register_pair(FamilyRows& rows) {
    rows.add(beta_row());
    rows.add(alpha_row());
    rows.add(treynor_ratio_row());
    rows.add(beta_neutral_spread_row());
    rows.add(cointegration_row());
    rows.add(pairwise_beta_row());
    rows.add(pair_spread_z_score_row());
    rows.add(kalman_hedge_ratio_row());
    rows.add(pearson_correlation_row());
    rows.add(rolling_correlation_row());
    rows.add(rolling_covariance_row());
    rows.add(spearman_correlation_row());
    rows.add(kendall_tau_row());
    rows.add(lead_lag_cross_correlation_row());
    rows.add(distance_ssd_row());
    rows.add(information_ratio_row());
    rows.add(ou_half_life_row());
    rows.add(spread_ar1_coefficient_row());
    rows.add(spread_hurst_row());
    rows.add(variance_ratio_row());
    rows.add(spread_bollinger_bands_row());
    rows.add(granger_causality_row());
    rows.add(hasbrouck_information_share_row());
    rows.add(relative_strength_ab_row());
}

}  // namespace plenko
