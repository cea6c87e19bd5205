// AtrRatchet: starts long with stop close − multiplier·ATR. Every later bar
// the stop first moves by ratchet step·ATR towards the price (up while long,
// down while short); a close beyond it turns the side, the new stop being
// close + multiplier·ATR (short) or close − multiplier·ATR (long).

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/wilder_atr.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// AtrRatchet keeps a stop and a side. The stop creeps towards the price by a fraction of ATR every
// bar and is reset around the close when the close crosses it.
class AtrRatchet {
public:
    static constexpr std::array<std::string_view, 2> field_names{"value", "direction"};

    static Expected<AtrRatchet, IndicatorError> create(std::size_t period, double multiplier, double ratchet_step);

    std::optional<double> update(const Candle& c) {
        const auto atr = atr_.update(c);
        // Nothing is produced until the ATR has its first value.
        if (!atr) return std::nullopt;
        const double distance = multiplier_ * *atr;
        // The first bar with an ATR always opens long, because long_ starts true.
        if (!started_) {
            started_ = true;
            stop_ = c.close - distance;
        } else if (long_) {
            // With step 0.05 and ATR 2, the long stop rises by 0.1 per bar.
            stop_ = stop_ + step_ * *atr;
            // The cross is tested after the move, so the ratchet alone can force a turn. A close
            // exactly on the stop keeps the side.
            if (c.close < stop_) {
                long_ = false;
                // With close 100, multiplier 3 and ATR 2, the new short stop is 106.
                stop_ = c.close + distance;
            }
        } else {
            stop_ = stop_ - step_ * *atr;
            if (c.close > stop_) {
                long_ = true;
                stop_ = c.close - distance;
            }
        }
        // The direction field is 1.0 while long and −1.0 while short.
        out_ = {stop_, long_ ? 1.0 : -1.0};
        return out_[0];
    }
    std::size_t warmup_period() const { return atr_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    AtrRatchet(std::size_t n, double multiplier, double step) : atr_(n), multiplier_(multiplier), step_(step) {}

    WilderAtr atr_;
    double multiplier_;
    double step_;
    // A separate started_ flag is needed because long_ is already true before the first bar.
    bool started_ = false;
    bool long_ = true;
    double stop_ = 0.0;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<AtrRatchet, IndicatorError> AtrRatchet::create(std::size_t period, double multiplier, double ratchet_step) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // Only the period is checked; the multiplier and ratchet step pass through as given.
    return AtrRatchet(period, multiplier, ratchet_step);
}

IndicatorRow atr_ratchet_row() {
    return make_row<AtrRatchet, InputKind::Candle, ParamKind::Usize, ParamKind::F64, ParamKind::F64>(
        "AtrRatchet", {14, 3, 0.05},
        "stop close ∓ multiplier·ATR that moves ratchet step·ATR towards the price every bar and turns on a "
        "close beyond it")
        .with_params({window_param("period", "n"),
                      number_param("multiplier", "multiplier"),
                      number_param("ratchet step")})
        .with_warmup("n");
}

}  // namespace plenko
