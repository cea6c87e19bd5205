// The statistics family: rolling moments and distribution shape, rolling
// regression, order statistics, entropy and long memory, return-based risk
// and performance ratios, drawdowns, labels and calendar return statistics.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's
// order in the factory table.
IndicatorRow variance_row();
// These are declarations only; each definition lives in the indicator's own source file, and since
// all are called below, an undefined one fails at link time.
IndicatorRow std_dev_row();
IndicatorRow z_score_row();
IndicatorRow coefficient_of_variation_row();
IndicatorRow skewness_row();
IndicatorRow kurtosis_row();
IndicatorRow sharpe_ratio_row();
IndicatorRow jarque_bera_row();
IndicatorRow m2_measure_row();
IndicatorRow linear_regression_row();
IndicatorRow tsf_row();
IndicatorRow lin_reg_slope_row();
IndicatorRow lin_reg_intercept_row();
IndicatorRow lin_reg_angle_row();
IndicatorRow r_squared_row();
IndicatorRow tsf_oscillator_row();
IndicatorRow cfo_row();
IndicatorRow standard_error_row();
IndicatorRow detrended_std_dev_row();
IndicatorRow k_ratio_row();
IndicatorRow trend_label_row();
IndicatorRow autocorrelation_row();
IndicatorRow hurst_exponent_row();
IndicatorRow shannon_entropy_row();
IndicatorRow sample_entropy_row();
IndicatorRow median_absolute_deviation_row();
IndicatorRow rolling_quantile_row();
IndicatorRow rolling_iqr_row();
IndicatorRow rolling_percentile_rank_row();
IndicatorRow log_return_row();
IndicatorRow sortino_ratio_row();
IndicatorRow upside_potential_ratio_row();
IndicatorRow omega_ratio_row();
IndicatorRow profit_factor_row();
IndicatorRow gain_loss_ratio_row();
IndicatorRow kelly_criterion_row();
IndicatorRow expectancy_row();
IndicatorRow win_rate_row();
IndicatorRow gain_to_pain_ratio_row();
IndicatorRow tail_ratio_row();
IndicatorRow common_sense_ratio_row();
IndicatorRow value_at_risk_row();
IndicatorRow conditional_value_at_risk_row();
IndicatorRow calmar_ratio_row();
IndicatorRow sterling_ratio_row();
IndicatorRow burke_ratio_row();
IndicatorRow martin_ratio_row();
IndicatorRow pain_index_row();
IndicatorRow max_drawdown_row();
IndicatorRow average_drawdown_row();
IndicatorRow ulcer_index_row();
IndicatorRow recovery_factor_row();
IndicatorRow regime_label_row();
IndicatorRow turn_of_month_row();
IndicatorRow overnight_gap_row();
IndicatorRow overnight_intraday_return_row();
IndicatorRow seasonal_z_score_row();

// Each of the 57 declared rows is added exactly once, in the same order as the declarations. A new
// member needs both a declaration and an add call, and inserting it mid-list shifts every later
// member's position.
void register_statistics(FamilyRows& rows) {
    rows.add(variance_row());
    rows.add(std_dev_row());
    rows.add(z_score_row());
    rows.add(coefficient_of_variation_row());
    rows.add(skewness_row());
    rows.add(kurtosis_row());
    rows.add(sharpe_ratio_row());
    rows.add(jarque_bera_row());
    rows.add(m2_measure_row());
    rows.add(linear_regression_row());
    rows.add(tsf_row());
    rows.add(lin_reg_slope_row());
    rows.add(lin_reg_intercept_row());
    rows.add(lin_reg_angle_row());
    // The RSquared row raises its window minimum to 2, matching the period >= 2 check in
    // RSquared::create, so the row's bounds and the factory agree.
    rows.add(r_squared_row());
    rows.add(tsf_oscillator_row());
    rows.add(cfo_row());
    rows.add(standard_error_row());
    rows.add(detrended_std_dev_row());
    rows.add(k_ratio_row());
    rows.add(trend_label_row());
    rows.add(autocorrelation_row());
    rows.add(hurst_exponent_row());
    rows.add(shannon_entropy_row());
    // SampleEntropy takes three parameters and checks n >= m + 2 in create. Its per-bar cost grows
    // with the square of the window.
    rows.add(sample_entropy_row());
    rows.add(median_absolute_deviation_row());
    // RollingQuantile is the one here taking a float parameter, a quantile in [0, 1] with default
    // 0.5.
    rows.add(rolling_quantile_row());
    rows.add(rolling_iqr_row());
    rows.add(rolling_percentile_rank_row());
    rows.add(log_return_row());
    rows.add(sortino_ratio_row());
    rows.add(upside_potential_ratio_row());
    rows.add(omega_ratio_row());
    // ProfitFactor can emit positive infinity, so consumers of this family's output must tolerate
    // non-finite values.
    rows.add(profit_factor_row());
    rows.add(gain_loss_ratio_row());
    rows.add(kelly_criterion_row());
    rows.add(expectancy_row());
    rows.add(win_rate_row());
    rows.add(gain_to_pain_ratio_row());
    rows.add(tail_ratio_row());
    rows.add(common_sense_ratio_row());
    rows.add(value_at_risk_row());
    rows.add(conditional_value_at_risk_row());
    rows.add(calmar_ratio_row());
    rows.add(sterling_ratio_row());
    rows.add(burke_ratio_row());
    rows.add(martin_ratio_row());
    rows.add(pain_index_row());
    rows.add(max_drawdown_row());
    rows.add(average_drawdown_row());
    rows.add(ulcer_index_row());
    // RecoveryFactor has no parameters and an empty default list, unlike the windowed members
    // around it.
    rows.add(recovery_factor_row());
    // RegimeLabel takes two window parameters, each at least 2, and its warmup is their sum.
    rows.add(regime_label_row());
    rows.add(turn_of_month_row());
    rows.add(overnight_gap_row());
    rows.add(overnight_intraday_return_row());
    // SeasonalZScore is added last. It reads candle time, and with_first_value holds its first
    // value until warmup has passed.
    rows.add(seasonal_z_score_row());
}

}  // namespace plenko
