// SarExt: the parabolic stop and reverse with a start value (0: chosen on
// the second candle as Psar does; positive: long, negative: short, at its
// magnitude), an offset applied to the stop on each reversal (×(1 − offset)
// turning long, ×(1 + offset) turning short) and separate initial, step and
// maximum factors per side. The value is the stop while long and its
// negation while short.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/parabolic.hpp"

namespace plenko {

namespace {

// A side's step and maximum must be finite and above 0, its initial factor
// not above the maximum.
Expected<void, IndicatorError> check_side(const ParabolicFactors& f) {
    if (!(std::isfinite(f.step) && f.step > 0.0) || !(std::isfinite(f.maximum) && f.maximum > 0.0)) {
        return unexpected(IndicatorError::zero_multiplier());
    }
    if (f.initial > f.maximum) return unexpected(IndicatorError::invalid_period("acceleration init must be <= max"));
    return {};
}

}  // namespace

class SarExt {
public:
    static Expected<SarExt, IndicatorError> create(double start, double offset, double long_init, double long_step,
                                                   double long_max, double short_init, double short_step,
                                                   double short_max);

    std::optional<double> update(const Candle& c) {
        if (!core_.update(c)) return std::nullopt;
        return core_.is_long() ? core_.stop() : -core_.stop();
    }
    std::size_t warmup_period() const { return 2; }

private:
    SarExt(double start, double offset, ParabolicFactors long_side, ParabolicFactors short_side)
        : core_(start, offset, long_side, short_side) {}
    Parabolic core_;
};

Expected<SarExt, IndicatorError> SarExt::create(double start, double offset, double long_init, double long_step,
                                                double long_max, double short_init, double short_step,
                                                double short_max) {
    if (!std::isfinite(start) || !std::isfinite(offset) || offset < 0.0) {
        return unexpected(IndicatorError::zero_multiplier());
    }
    const ParabolicFactors long_side{long_init, long_step, long_max};
    const ParabolicFactors short_side{short_init, short_step, short_max};
    if (auto ok = check_side(long_side); !ok) return unexpected(ok.error());
    if (auto ok = check_side(short_side); !ok) return unexpected(ok.error());
    return SarExt(start, offset, long_side, short_side);
}

IndicatorRow sar_ext_row() {
    return make_row<SarExt, InputKind::Candle, ParamKind::F64, ParamKind::F64, ParamKind::F64, ParamKind::F64,
                    ParamKind::F64, ParamKind::F64, ParamKind::F64, ParamKind::F64>(
        "SarExt", {0, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2},
        "parabolic stop and reverse with a start value, a reversal offset and per-side factors; "
        "negated while short")
        .with_params({number_param("start", "start"),
                      number_param("offset on reverse").at_least(0),
                      number_param("long af init").with_rule("at most long af max"),
                      number_param("long af step").above(0),
                      number_param("long af max").above(0).with_rule("at least long af init"),
                      number_param("short af init").with_rule("at most short af max"),
                      number_param("short af step").above(0),
                      number_param("short af max").above(0).with_rule("at least short af init")})
        .with_warmup("2");
}

}  // namespace plenko
