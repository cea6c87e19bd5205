// Psar: Wilder's parabolic stop and reverse. The side is chosen on the second
// candle; each later stop is SAR + AF·(EP − SAR) kept below the last two lows
// (long) or above the last two highs (short); a reversal restarts from the
// prior extreme with AF = af start; each new extreme raises AF by af step up
// to af max.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/parabolic.hpp"

namespace plenko {

class Psar {
public:
    static Expected<Psar, IndicatorError> create(double af_start, double af_step, double af_max);

    std::optional<double> update(const Candle& c) {
        if (!core_.update(c)) return std::nullopt;
        return core_.stop();
    }
    std::size_t warmup_period() const { return 2; }

private:
    explicit Psar(ParabolicFactors f) : core_(0.0, 0.0, f, f) {}
    Parabolic core_;
};

Expected<Psar, IndicatorError> Psar::create(double af_start, double af_step, double af_max) {
    if (!(af_start > 0.0) || !(af_step > 0.0) || !(af_max > 0.0)) {
        return unexpected(IndicatorError::zero_multiplier());
    }
    if (af_max < af_start) return unexpected(IndicatorError::invalid_period("af_start must be <= af_max"));
    return Psar(ParabolicFactors{af_start, af_step, af_max});
}

IndicatorRow psar_row() {
    return make_row<Psar, InputKind::Candle, ParamKind::F64, ParamKind::F64, ParamKind::F64>(
        "Psar", {0.02, 0.02, 0.2},
        "parabolic stop and reverse: SAR + AF·(EP − SAR) within the last two lows/highs, AF from af start "
        "by af step up to af max")
        .with_params({number_param("af start").above(0).with_rule("at most af max"),
                      number_param("af step").above(0),
                      number_param("af max").above(0).with_rule("at least af start")})
        .with_warmup("2");
}

}  // namespace plenko
