// Decycler: the close minus its two-pole high-pass of period P, so the close
// itself on the first two bars.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/two_pole_highpass.hpp"

namespace plenko {

// The value is the close minus one high-pass filter's output. The filter keeps state between
// calls, so each close must be fed exactly once, in bar order.
class Decycler {
public:
    static Expected<Decycler, IndicatorError> create(std::size_t period);

    // This never returns nullopt, so every bar has a value and the warm-up is 1.
    std::optional<double> update(double close) { return close - hp_.update(close); }
    std::size_t warmup_period() const { return 1; }

private:
    // The constructor is private, so create() is the only way to build one. The period is
    // converted to double for the filter.
    explicit Decycler(std::size_t period) : hp_(static_cast<double>(period)) {}

    TwoPoleHighpass hp_;
};

// check_period decides whether the period is valid. Its error is passed on unchanged.
Expected<Decycler, IndicatorError> Decycler::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Decycler(period);
}

// Registers the indicator with a default period of 60.
IndicatorRow decycler_row() {
    return make_row<Decycler, InputKind::Close, ParamKind::Usize>(
        "Decycler", {60}, "close minus its two-pole high-pass of period P")
        .with_params({window_param("period", "P")})
        .with_warmup("1");
}

}  // namespace plenko
