// Reflex: over a super smoother of period n/2 of the close kept for the last
// n + 1 bars, S = Σ_{i=1..n} (f0 + i·slope − f_i) with slope = (fn − f0)/n,
// normalised: (S/n)/√MS with MS = 0.04·(S/n)² + 0.96·MS.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/flex_window.hpp"

namespace plenko {

class Reflex {
public:
    static Expected<Reflex, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close) { return window_.update(close); }
    std::size_t warmup_period() const { return window_.warmup_period(); }

private:
    explicit Reflex(std::size_t period) : window_(period) {}

    FlexWindow<FlexSum::Reflex> window_;
};

Expected<Reflex, IndicatorError> Reflex::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Reflex(period);
}

IndicatorRow reflex_row() {
    return make_row<Reflex, InputKind::Close, ParamKind::Usize>(
        "Reflex", {20}, "S = sum over i = 1..n of (f0 + i*slope - f_i) on a super smoother of period n/2, over its root mean square")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
