// The cycles family: Ehlers' recursive filters and the oscillators built on
// them, the Hilbert-transform cycle engine and its members, Laguerre and
// Fisher transforms, the autocorrelation periodogram and the empirical mode
// decomposition. Every member reads the close.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's
// order in the factory table.
IndicatorRow highpass_filter_row();
IndicatorRow decycler_row();
IndicatorRow decycler_oscillator_row();
IndicatorRow super_smoother_row();
IndicatorRow roofing_filter_row();
IndicatorRow bandpass_filter_row();
IndicatorRow universal_oscillator_row();
IndicatorRow cybernetic_cycle_row();
IndicatorRow instantaneous_trendline_row();
IndicatorRow even_better_sinewave_row();
IndicatorRow reflex_row();
IndicatorRow trendflex_row();
IndicatorRow ehlers_stochastic_row();
IndicatorRow center_of_gravity_row();
IndicatorRow correlation_trend_indicator_row();
IndicatorRow fisher_transform_row();
IndicatorRow inverse_fisher_transform_row();
IndicatorRow laguerre_rsi_row();
IndicatorRow adaptive_laguerre_filter_row();
IndicatorRow hilbert_dominant_cycle_row();
IndicatorRow adaptive_cycle_row();
IndicatorRow ht_dc_phase_row();
IndicatorRow sine_wave_row();
IndicatorRow ht_phasor_row();
IndicatorRow ht_trend_mode_row();
IndicatorRow mama_row();
IndicatorRow fama_row();
IndicatorRow autocorrelation_periodogram_row();
IndicatorRow empirical_mode_decomposition_row();

void register_cycles(FamilyRows& rows) {
    rows.add(highpass_filter_row());
    rows.add(decycler_row());
    rows.add(decycler_oscillator_row());
    rows.add(super_smoother_row());
    rows.add(roofing_filter_row());
    rows.add(bandpass_filter_row());
    rows.add(universal_oscillator_row());
    rows.add(cybernetic_cycle_row());
    rows.add(instantaneous_trendline_row());
    rows.add(even_better_sinewave_row());
    rows.add(reflex_row());
    rows.add(trendflex_row());
    rows.add(ehlers_stochastic_row());
    rows.add(center_of_gravity_row());
    rows.add(correlation_trend_indicator_row());
    rows.add(fisher_transform_row());
    rows.add(inverse_fisher_transform_row());
    rows.add(laguerre_rsi_row());
    rows.add(adaptive_laguerre_filter_row());
    rows.add(hilbert_dominant_cycle_row());
    rows.add(adaptive_cycle_row());
    rows.add(ht_dc_phase_row());
    rows.add(sine_wave_row());
    rows.add(ht_phasor_row());
    rows.add(ht_trend_mode_row());
    rows.add(mama_row());
    rows.add(fama_row());
    rows.add(autocorrelation_periodogram_row());
    rows.add(empirical_mode_decomposition_row());
}

}  // namespace plenko
