// The volatility family: true range and its averages, standard-deviation,
// range, quantile and regression bands and channels, squeeze and expansion
// detectors, and the range- and return-based volatility estimators.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's
// order in the factory table.
IndicatorRow true_range_row();
// These declarations have no header. Each one must match the signature of its definition in the
// member's source file, and a mismatch shows up only when linking.
IndicatorRow atr_row();
IndicatorRow natr_row();
IndicatorRow high_low_range_row();
IndicatorRow average_daily_range_row();
IndicatorRow volatility_ratio_row();
IndicatorRow bollinger_bands_row();
IndicatorRow percent_b_row();
IndicatorRow bollinger_bandwidth_row();
IndicatorRow double_bollinger_row();
IndicatorRow keltner_row();
IndicatorRow starc_bands_row();
IndicatorRow atr_bands_row();
IndicatorRow ma_envelope_row();
IndicatorRow acceleration_bands_row();
IndicatorRow donchian_row();
IndicatorRow fractal_chaos_bands_row();
IndicatorRow hurst_channel_row();
IndicatorRow vwap_std_dev_bands_row();
IndicatorRow quartile_bands_row();
IndicatorRow median_channel_row();
IndicatorRow bomar_bands_row();
IndicatorRow standard_error_bands_row();
IndicatorRow lin_reg_channel_row();
// The projection bands and the projection oscillator share ProjectionCore but are separate rows,
// so each needs its own declaration and its own add call.
IndicatorRow projection_bands_row();
IndicatorRow projection_oscillator_row();
IndicatorRow ttm_squeeze_row();
IndicatorRow mass_index_row();
IndicatorRow chaikin_volatility_row();
IndicatorRow historical_volatility_row();
IndicatorRow realized_volatility_row();
IndicatorRow parkinson_volatility_row();
IndicatorRow garman_klass_volatility_row();
IndicatorRow rogers_satchell_volatility_row();
IndicatorRow yang_zhang_volatility_row();
IndicatorRow ewma_volatility_row();
IndicatorRow garch11_row();
IndicatorRow bipower_variation_row();
IndicatorRow jump_indicator_row();
IndicatorRow volatility_of_volatility_row();
IndicatorRow volatility_cone_row();
IndicatorRow rvi_volatility_row();
IndicatorRow wave_pm_row();

// Appends one row per indicator, 43 in all, through the family container passed by reference. The
// add calls repeat the declaration order line for line.
void register_volatility(FamilyRows& rows) {
    rows.add(true_range_row());
    rows.add(atr_row());
    rows.add(natr_row());
    rows.add(high_low_range_row());
    rows.add(average_daily_range_row());
    rows.add(volatility_ratio_row());
    rows.add(bollinger_bands_row());
    rows.add(percent_b_row());
    rows.add(bollinger_bandwidth_row());
    rows.add(double_bollinger_row());
    rows.add(keltner_row());
    rows.add(starc_bands_row());
    rows.add(atr_bands_row());
    rows.add(ma_envelope_row());
    rows.add(acceleration_bands_row());
    rows.add(donchian_row());
    rows.add(fractal_chaos_bands_row());
    rows.add(hurst_channel_row());
    rows.add(vwap_std_dev_bands_row());
    // Quartile bands sit among the channel indicators here, even though they take closes rather
    // than candles; the input kind travels with the row, not with its position.
    rows.add(quartile_bands_row());
    rows.add(median_channel_row());
    rows.add(bomar_bands_row());
    rows.add(standard_error_bands_row());
    rows.add(lin_reg_channel_row());
    rows.add(projection_bands_row());
    rows.add(projection_oscillator_row());
    rows.add(ttm_squeeze_row());
    rows.add(mass_index_row());
    rows.add(chaikin_volatility_row());
    rows.add(historical_volatility_row());
    // Realized volatility follows historical volatility, and the range-based estimators come after
    // it, each reading whole candles.
    rows.add(realized_volatility_row());
    rows.add(parkinson_volatility_row());
    rows.add(garman_klass_volatility_row());
    rows.add(rogers_satchell_volatility_row());
    rows.add(yang_zhang_volatility_row());
    rows.add(ewma_volatility_row());
    rows.add(garch11_row());
    rows.add(bipower_variation_row());
    rows.add(jump_indicator_row());
    rows.add(volatility_of_volatility_row());
    rows.add(volatility_cone_row());
    rows.add(rvi_volatility_row());
    // A new volatility indicator needs both a declaration above and an add call here. A
    // declaration alone leaves it out of the table.
    rows.add(wave_pm_row());
}

}  // namespace plenko
