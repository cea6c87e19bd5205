// AroonOscillator: Aroon up − Aroon down over the last n + 1 candles.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "indicators/core/batch_run.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/aroon.hpp"

namespace plenko {

// AroonOscillator wraps one Aroon and returns up − down, so its values run from −100 to 100.
class AroonOscillator {
public:
    static Expected<AroonOscillator, IndicatorError> create(std::size_t period) {
        auto aroon = Aroon::create(period);
        if (!aroon) return unexpected(aroon.error());
        // Period checking is left to Aroon::create, so both indicators accept the same periods and
        // return the same error.
        return AroonOscillator(std::move(*aroon));
    }

    std::optional<double> update(const Candle& c) {
        if (!aroon_.update(c)) return std::nullopt;
        const auto lines = aroon_.field_values();
        // After a successful update, field_values holds this candle's up and down lines.
        return lines[0] - lines[1];
    }
    void update_run(const CandleRun& bars, std::size_t count, const RunOutput& out) {
        double* const value = out.value;
        std::uint8_t* const has = out.has;
        // This reuses Aroon::run. Candles through step go through this class's update and advance
        // aroon_. Scanned candles arrive as ready up and down values, and run then refills the
        // window so later update calls carry on.
        aroon_.run(
            bars, count,
            [&](std::size_t j) {
                // Only high and low feed Aroon; the other fields are zeros.
                write_result(value, has, j, update(Candle{0, 0.0, bars.high[j], bars.low[j], 0.0, 0.0}));
            },
            [&](std::size_t j, double up, double down) {
                value[j] = up - down;
                has[j] = 1;
            });
    }
    // This is n + 1, the span the Aroon window covers.
    std::size_t warmup_period() const { return aroon_.warmup_period(); }

private:
    explicit AroonOscillator(Aroon aroon) : aroon_(std::move(aroon)) {}
    Aroon aroon_;
};

IndicatorRow aroon_oscillator_row() {
    return make_row<AroonOscillator, InputKind::Candle, ParamKind::Usize>(
               "AroonOscillator", {14}, "Aroon up − Aroon down over the last n + 1 candles")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
