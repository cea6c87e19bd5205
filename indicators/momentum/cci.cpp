// Cci: commodity channel index, (tp − mean)/(0.015·md) over the last n typical prices (high + low + close)/3,
// md their mean absolute deviation; 0 when the n typical prices are all equal.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/cci_window.hpp"

namespace plenko {

class Cci {
public:
    static Expected<Cci, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Cci(period);
    }

    std::optional<double> update(const Candle& c) {
        window_.push(typical_price(c));
        if (!window_.full()) return std::nullopt;
        return window_.value();
    }
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit Cci(std::size_t n) : window_(n) {}
    CciWindow window_;
};

IndicatorRow cci_row() {
    return make_row<Cci, InputKind::Candle, ParamKind::Usize>(
        "Cci", {20}, "commodity channel index: (tp − mean)/(0.015·mean |tp − mean|) over n typical prices; 0 when flat")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
