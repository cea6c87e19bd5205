// AroonOscillator: Aroon up − Aroon down over the last n + 1 candles.

#include <cstddef>
#include <optional>
#include <utility>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/aroon.hpp"

namespace plenko {

class AroonOscillator {
public:
    static Expected<AroonOscillator, IndicatorError> create(std::size_t period) {
        auto aroon = Aroon::create(period);
        if (!aroon) return unexpected(aroon.error());
        return AroonOscillator(std::move(*aroon));
    }

    std::optional<double> update(const Candle& c) {
        if (!aroon_.update(c)) return std::nullopt;
        const auto lines = aroon_.field_values();
        return lines[0] - lines[1];
    }
    std::size_t warmup_period() const { return aroon_.warmup_period(); }

private:
    explicit AroonOscillator(Aroon aroon) : aroon_(std::move(aroon)) {}
    Aroon aroon_;
};

IndicatorRow aroon_oscillator_row() {
    return make_row<AroonOscillator, InputKind::Candle, ParamKind::Usize>(
        "AroonOscillator", {14},
        "Aroon up − Aroon down over the last n + 1 candles")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
