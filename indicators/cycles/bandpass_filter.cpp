// BandpassFilter: the band-pass filter of period P and bandwidth δ of the
// close, 0 on the first two bars.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/band_pass.hpp"

namespace plenko {

// Wraps the shared band-pass core as a registered indicator: create checks the period and
// bandwidth before the private constructor builds the core, and every close then yields a value, 0
// on the first two.
class BandpassFilter {
public:
    static Expected<BandpassFilter, IndicatorError> create(std::size_t period, double bandwidth);

    std::optional<double> update(double close) { return bp_.update(close); }
    std::size_t warmup_period() const { return 1; }

private:
    BandpassFilter(std::size_t period, double bandwidth) : bp_(static_cast<double>(period), bandwidth) {}

    BandPass bp_;
};

Expected<BandpassFilter, IndicatorError> BandpassFilter::create(std::size_t period, double bandwidth) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // The negated test also refuses a NaN bandwidth, since every comparison with NaN is false; 0
    // and 1 themselves are refused too.
    if (!(bandwidth > 0.0 && bandwidth < 1.0)) {
        return unexpected(IndicatorError::invalid_parameter("bandpass bandwidth must be in (0, 1)"));
    }
    return BandpassFilter(period, bandwidth);
}

IndicatorRow bandpass_filter_row() {
    // Defaults P = 20 and δ = 0.3; the listed bounds repeat create's open interval for the
    // bandwidth.
    return make_row<BandpassFilter, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "BandpassFilter", {20, 0.3}, "band-pass filter of period P and bandwidth delta of the close")
        .with_params({window_param("period", "P"), number_param("bandwidth", "δ").above(0).below(1)})
        .with_warmup("1");
}

}  // namespace plenko
