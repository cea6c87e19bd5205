// TdPressure: (mean p) · 100 / (mean volume) over the last n candles, with
// p = ((close − open) / (high − low)) · volume (0 without range), or 0 when
// the mean volume is exactly 0. Both sums are taken afresh from the window
// on every bar, oldest first, so a stretch without volume gives exactly 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TdPressure {
public:
    static Expected<TdPressure, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return TdPressure(period);
    }

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return terms_.length(); }

private:
    struct Term {
        double pressure;
        double volume;
    };
    explicit TdPressure(std::size_t n) : terms_(n), nf_(static_cast<double>(n)) {}

    RingWindow<Term> terms_;
    double nf_;
};

std::optional<double> TdPressure::update(const Candle& c) {
    const double range = c.high - c.low;
    const double pressure = range > 0.0 ? ((c.close - c.open) / range) * c.volume : 0.0;
    terms_.push({pressure, c.volume});
    if (!terms_.full()) return std::nullopt;
    double pressures = 0.0;
    double volumes = 0.0;
    terms_.for_each([&](const Term& t) {
        pressures = pressures + t.pressure;
        volumes = volumes + t.volume;
    });
    const double mean_volume = volumes / nf_;
    if (mean_volume == 0.0) return 0.0;
    return ((pressures / nf_) * 100.0) / mean_volume;
}

IndicatorRow td_pressure_row() {
    return make_row<TdPressure, InputKind::Candle, ParamKind::Usize>(
        "TdPressure", {14},
        "DeMark pressure: mean of ((close - open)/(high - low))*volume times 100 over mean volume, n candles")
        .with_params({window_param("period", "n")})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko
