// Smma: Wilder's smoothing of the closes, seeded with the mean of the first n.

#include <cstddef>
#include <optional>

#include "indicators/blocks/wilder_smoothing.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Smma {
public:
    static Expected<Smma, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close) { return core_.update(close); }
    std::size_t warmup_period() const { return core_.length(); }

private:
    explicit Smma(std::size_t n) : core_(n) {}
    // WilderSmoothing does both the seeding and the recursion, so update and warmup only forward
    // to it.
    WilderSmoothing core_;
};

// check_period's error is passed through unchanged; only a period it accepts builds the smoother.
Expected<Smma, IndicatorError> Smma::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Smma(period);
}

// Example of the stated formula: with n = 14, value 10 and close 24 give (24 + 13·10)/14 = 11.
IndicatorRow smma_row() {
    return make_row<Smma, InputKind::Close, ParamKind::Usize>(
        "Smma", {14},
        "Wilder's smoothing (x + (n-1)·value)/n, seeded with the mean of the first n closes")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
