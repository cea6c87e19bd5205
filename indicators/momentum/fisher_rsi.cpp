// FisherRsi: the Fisher transform of the RSI, 0.5·ln((1 + y)/(1 − y)) with y = (RSI(n) − 50)/50 clamped to
// [−0.999, 0.999].

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/relative_strength.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"

namespace plenko {

class FisherRsi {
public:
    static Expected<FisherRsi, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return FisherRsi(period);
    }

    std::optional<double> update(double close) {
        const Maybe rsi = maybe(strength_.update(close));
        if (!rsi.has) return std::nullopt;
        // RSI 100 gives y = 1, and (1 + y)/(1 − y) would divide by zero; clamped to 0.999 the
        // output is 0.5·ln(1999) ≈ 3.80. RSI 50 gives y = 0 and an output of 0.
        double y = (rsi.value - 50.0) / 50.0;
        if (y < -0.999) y = -0.999;
        if (y > 0.999) y = 0.999;
        return 0.5 * std::log((1.0 + y) / (1.0 - y));
    }
    // With the default n = 14 this gives 15.
    std::size_t warmup_period() const { return sat_add(strength_.length(), 1); }

private:
    explicit FisherRsi(std::size_t n) : strength_(n) {}
    RelativeStrength strength_;
};

IndicatorRow fisher_rsi_row() {
    return make_row<FisherRsi, InputKind::Close, ParamKind::Usize>(
        "FisherRsi", {14}, "Fisher transform of RSI(n): 0.5·ln((1 + y)/(1 − y)), y = (RSI − 50)/50 within ±0.999")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
