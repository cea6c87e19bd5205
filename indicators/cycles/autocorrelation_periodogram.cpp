// AutocorrelationPeriodogram: the dominant cycle between the minimum and
// maximum period, from the autocorrelation spectrum of the roofed close
// (see cores/autocorrelation_periodogram.hpp), from bar M + 3.

#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/autocorrelation_periodogram.hpp"

namespace plenko {

class AutocorrelationPeriodogram {
public:
    static Expected<AutocorrelationPeriodogram, IndicatorError> create(std::size_t min_period, std::size_t max_period);

    std::optional<double> update(double close) { return core_.update(close); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    AutocorrelationPeriodogram(std::size_t min_period, std::size_t max_period)
        : core_(min_period, max_period, AutocorrelationPeriodogramCore::kDefaultTableLimit) {}

    AutocorrelationPeriodogramCore core_;
};

Expected<AutocorrelationPeriodogram, IndicatorError> AutocorrelationPeriodogram::create(std::size_t min_period,
                                                                                        std::size_t max_period) {
    if (min_period == 0 || max_period == 0) return unexpected(IndicatorError::zero_period());
    // The correlations average 3 pairs: the minimum period must exceed that.
    if (!(3 < min_period && min_period < max_period)) {
        return unexpected(
            IndicatorError::invalid_period("autocorrelation periodogram needs AvgLength < min_period < max_period"));
    }
    // The roofing smoother has period 10 and the high-pass period M.
    if (max_period <= 10) {
        return unexpected(IndicatorError::invalid_period("lp_period must be strictly less than hp_period"));
    }
    return AutocorrelationPeriodogram(min_period, max_period);
}

IndicatorRow autocorrelation_periodogram_row() {
    return make_row<AutocorrelationPeriodogram, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "AutocorrelationPeriodogram", {8, 48},
        "dominant cycle in [min, max] from the autocorrelation spectrum of the roofed close")
        .with_params({count_param("min period", "m").at_least(4).with_rule("below max period"),
                      count_param("max period", "M").at_least(11).with_rule("above min period")})
        .with_warmup("M + 3");
}

}  // namespace plenko
