// AdOscillator: Williams' A/D total minus its plain mean over the last 14
// totals. Every candle's total enters the mean, the first candle's 0
// included, so the first value comes at bar 14.

#include <cstddef>
#include <optional>

#include "indicators/blocks/simple_average.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volume/cores/money_flow.hpp"

namespace plenko {

class AdOscillator {
public:
    static constexpr std::size_t kLength = 14;

    static Expected<AdOscillator, IndicatorError> create() { return AdOscillator{}; }

    std::optional<double> update(const Candle& c) {
        const double total = line_.update(c);
        const auto mean = average_.update(total);
        if (!mean) return std::nullopt;
        return total - *mean;
    }
    std::size_t warmup_period() const { return kLength; }

private:
    AdOscillator() : average_(kLength) {}

    WilliamsAdLine line_;
    SimpleAverage average_;
};

IndicatorRow ad_oscillator_row() {
    return make_row<AdOscillator, InputKind::Candle>(
        "AdOscillator", {}, "Williams A/D total minus its plain mean over the last 14 totals")
        .with_warmup("14");
}

}  // namespace plenko
