// HighpassFilter: the two-pole high-pass filter of period P of the close,
// 0 on the first two bars.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/two_pole_highpass.hpp"

namespace plenko {

// A thin wrapper: each value is the two-pole high-pass output itself, with nothing added.
class HighpassFilter {
public:
    static Expected<HighpassFilter, IndicatorError> create(std::size_t period);

    // This always returns a value, so the warm-up is 1 even though the first two outputs are 0.
    std::optional<double> update(double close) { return hp_.update(close); }
    std::size_t warmup_period() const { return 1; }

private:
    // The period is converted to double for the filter's constructor.
    explicit HighpassFilter(std::size_t period) : hp_(static_cast<double>(period)) {}

    TwoPoleHighpass hp_;
};

// Validation is left to check_period, and its error is forwarded unchanged.
Expected<HighpassFilter, IndicatorError> HighpassFilter::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return HighpassFilter(period);
}

// The default period is 48.
IndicatorRow highpass_filter_row() {
    return make_row<HighpassFilter, InputKind::Close, ParamKind::Usize>(
        "HighpassFilter", {48}, "two-pole high-pass filter of period P of the close (0 on the first two bars)")
        .with_params({window_param("period", "P")})
        .with_warmup("1");
}

}  // namespace plenko
