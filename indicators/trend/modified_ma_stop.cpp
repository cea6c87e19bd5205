// ModifiedMaStop: the modified moving average (Wilder's smoothing, as Smma)
// of the closes is the stop; the direction starts at +1, turns −1 on a close
// below it and +1 on a close above it (equality keeps the side), tested from
// the first value on.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/wilder_smoothing.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ModifiedMaStop {
public:
    static constexpr std::array<std::string_view, 2> field_names{"value", "direction"};

    static Expected<ModifiedMaStop, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        const auto ma = average_.update(c.close);
        if (!ma) return std::nullopt;
        if (c.close < *ma) {
            direction_ = -1.0;
        } else if (c.close > *ma) {
            direction_ = 1.0;
        }
        out_ = {*ma, direction_};
        return out_[0];
    }
    std::size_t warmup_period() const { return average_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    explicit ModifiedMaStop(std::size_t n) : average_(n) {}

    WilderSmoothing average_;
    double direction_ = 1.0;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<ModifiedMaStop, IndicatorError> ModifiedMaStop::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return ModifiedMaStop(period);
}

IndicatorRow modified_ma_stop_row() {
    return make_row<ModifiedMaStop, InputKind::Candle, ParamKind::Usize>(
        "ModifiedMaStop", {20},
        "Smma of the closes as the stop; direction −1 after a close below it, +1 after a close above")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
