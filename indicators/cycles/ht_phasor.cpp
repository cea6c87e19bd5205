// HtPhasor: the Hilbert engine's in-phase component I1 and quadrature Q1,
// from bar 22, the first bar whose phasor is smoothed.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/hilbert_cycle.hpp"

namespace plenko {

// Produces two fields. update() returns the in-phase value, and field_values() exposes both values
// from the latest bar that had a phasor.
class HtPhasor {
public:
    static constexpr std::array<std::string_view, 2> field_names{"inphase", "quadrature"};

    static HtPhasor create() { return HtPhasor(); }

    // The engine is updated on every bar, but out_ changes only once has_phasor() holds. Before
    // that, update() returns nullopt.
    std::optional<double> update(double close) {
        engine_.update(close);
        if (!engine_.has_phasor()) return std::nullopt;
        out_ = {engine_.in_phase(), engine_.quadrature()};
        return out_[0];
    }
    // Fixed at 22, which must stay in step with the bar where the engine first reports a phasor.
    std::size_t warmup_period() const { return 22; }
    std::span<const double> field_values() const { return out_; }

private:
    HilbertCycle engine_{false};
    // Stays NaN until the first phasor arrives, so field_values() read during warm-up yields NaN.
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow ht_phasor_row() {
    return make_row<HtPhasor, InputKind::Close>("HtPhasor", {},
                                                "in-phase and quadrature components of the Hilbert cycle engine")
        .with_warmup("22");
}

}  // namespace plenko
