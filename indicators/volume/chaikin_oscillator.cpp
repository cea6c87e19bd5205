// ChaikinOscillator: fast minus slow exponential average (seeded with the
// plain mean) of the accumulation/distribution line.

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volume/cores/money_flow.hpp"

namespace plenko {

// Feeds one accumulation/distribution line into two exponential averages and reports their
// difference; the line is owned here, so its total runs from this object's first candle.
class ChaikinOscillator {
public:
    // Rejects equal or reversed windows, so fast 10 with slow 10 fails while the default 3 and 10
    // passes; each window is checked on its own first.
    static Expected<ChaikinOscillator, IndicatorError> create(std::size_t fast, std::size_t slow) {
        if (auto ok = check_period(fast); !ok) return unexpected(ok.error());
        if (auto ok = check_period(slow); !ok) return unexpected(ok.error());
        if (fast >= slow) return unexpected(IndicatorError::invalid_period("Chaikin Oscillator needs fast < slow"));
        return ChaikinOscillator(fast, slow);
    }

    std::optional<double> update(const Candle& c) {
        // The line advances exactly once per candle and both averages see the same total;
        // advancing it once per average would add each candle's term twice.
        const double ad = line_.update(c);
        const auto f = fast_.update(ad);
        const auto s = slow_.update(ad);
        // Both averages are updated before this test, so neither skips a candle while the other is
        // still warming up.
        if (!f || !s) return std::nullopt;
        return *f - *s;
    }
    std::size_t warmup_period() const { return slow_.length(); }

private:
    ChaikinOscillator(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}

    AccumulationLine line_;
    ExponentialAverage fast_;
    ExponentialAverage slow_;
};

IndicatorRow chaikin_oscillator_row() {
    // Slow is listed as at least 2 because fast must be at least 1 and below it.
    return make_row<ChaikinOscillator, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "ChaikinOscillator", {3, 10},
        "fast minus slow exponential average (mean-seeded) of the accumulation/distribution line")
        .with_params({window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period")})
        .with_warmup("slow")
        .reads_volume();
}

}  // namespace plenko
