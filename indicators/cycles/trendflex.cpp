// Trendflex: over a super smoother of period n/2 of the close kept for the
// last n + 1 bars, S = Σ_{i=1..n} (f0 − f_i), normalised: (S/n)/√MS with
// MS = 0.04·(S/n)² + 0.96·MS.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/flex_window.hpp"

namespace plenko {

class Trendflex {
public:
    static Expected<Trendflex, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close) { return window_.update(close); }
    std::size_t warmup_period() const { return window_.warmup_period(); }

private:
    explicit Trendflex(std::size_t period) : window_(period) {}

    FlexWindow<FlexSum::Trendflex> window_;
};

Expected<Trendflex, IndicatorError> Trendflex::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Trendflex(period);
}

IndicatorRow trendflex_row() {
    return make_row<Trendflex, InputKind::Close, ParamKind::Usize>(
        "Trendflex", {20}, "S = sum over i = 1..n of (f0 - f_i) on a super smoother of period n/2, over its root mean square")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
