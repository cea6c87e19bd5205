// SpreadBollingerBands: Bollinger bands of the spread close − reference over the last n bars,
// mean ± k·population sigma, and the spread's position between them.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

// Keeps population mean and deviation of the spread over a sliding window and rebuilds the four
// fields on every full update; field_values stays NaN until then.
class SpreadBollingerBands {
public:
    static constexpr std::array<std::string_view, 4> field_names{"middle", "upper", "lower", "percent_b"};

    static Expected<SpreadBollingerBands, IndicatorError> create(std::size_t period, double num_std) {
        if (auto ok = pair::at_least(period, 2, "spread bollinger bands needs period >= 2"); !ok) {
            return unexpected(ok.error());
        }
        // The negated test also rejects NaN.
        if (!(num_std > 0.0)) {
            return unexpected(IndicatorError::invalid_parameter("spread bollinger bands needs num_std > 0"));
        }
        return SpreadBollingerBands(period, num_std);
    }

    std::optional<double> update(double close, double reference) {
        const double s = close - reference;
        // The spread is pushed before the fullness check, so the nth update is the first one that
        // produces bands.
        spread_.push(s);
        if (!spread_.full()) return std::nullopt;
        const double mean = spread_.mean();
        const double width = k_ * spread_.std_dev();
        const double upper = mean + width;
        const double lower = mean - width;
        // A band of no width (also when rounding collapses it) places the spread in the middle.
        const double band = upper - lower;
        // Example: mean 1, sigma 0.5 and k 2 give upper 2 and lower 0; a spread of 1.5 gives (1.5
        // − 0)/2 = 0.75, and a spread outside the bands falls below 0 or above 1.
        const double percent_b = width == 0.0 || band == 0.0 ? 0.5 : (s - lower) / band;
        out_ = {mean, upper, lower, percent_b};
        // The returned value is the middle band, the same as field 0.
        return mean;
    }

    std::size_t warmup_period() const { return spread_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    SpreadBollingerBands(std::size_t n, double k) : spread_(n), k_(k) {}
    ShiftedMoments<2> spread_;
    // Multiplier of the standard deviation, already checked to be positive.
    double k_;
    std::array<double, 4> out_{NAN, NAN, NAN, NAN};
};

// The defaults are a period of 20 and 2 standard deviations.
IndicatorRow spread_bollinger_bands_row() {
    return make_row<SpreadBollingerBands, InputKind::Pair, ParamKind::Usize, ParamKind::F64>(
               "SpreadBollingerBands", {20, 2.0},
               "mean ± k·sigma of the spread close − reference over n bars and the spread's position between the bands")
        .with_params({window_param("period", "n").at_least(2), number_param("standard deviations", "k").above(0)})
        .with_warmup("n");
}

}  // namespace plenko
