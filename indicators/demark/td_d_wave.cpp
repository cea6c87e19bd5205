// TdDWave: the DeMark wave count 1..8. The middle candle of the last 2k + 1
// is a swing high when its high is strictly above every other high there,
// a swing low when its low is strictly below every other low (both or
// neither: nothing). A swing against the current direction starts the next
// wave, (wave mod 8) + 1; every candle from the first wave on reports the
// current wave.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TdDWave {
public:
    static Expected<TdDWave, IndicatorError> create(std::size_t half_width) {
        if (auto ok = check_period(half_width); !ok) return unexpected(ok.error());
        return TdDWave(half_width);
    }

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return bars_.length(); }

private:
    struct Extremes {
        double high;
        double low;
    };
    enum class Side { None, Up, Down };

    explicit TdDWave(std::size_t k) : bars_(2 * k + 1), half_(k) {}

    void start_wave(Side side) {
        // A swing in the current direction only moves that wave's extreme,
        // which no output reads.
        if (side_ == side) return;
        side_ = side;
        wave_ = wave_ % 8 + 1;
    }

    RingWindow<Extremes> bars_;
    std::size_t half_;
    Side side_ = Side::None;
    unsigned wave_ = 0;  // 0 until the first wave starts
};

std::optional<double> TdDWave::update(const Candle& c) {
    bars_.push({c.high, c.low});
    if (bars_.full()) {
        const Extremes middle = bars_[half_];
        bool swing_high = true;
        bool swing_low = true;
        for (std::size_t i = 0; i < bars_.size(); ++i) {
            if (i == half_) continue;
            swing_high = swing_high && middle.high > bars_[i].high;
            swing_low = swing_low && middle.low < bars_[i].low;
        }
        if (swing_high != swing_low) start_wave(swing_high ? Side::Up : Side::Down);
    }
    if (wave_ == 0) return std::nullopt;
    return static_cast<double>(wave_);
}

// The first value waits for the first confirmed swing.
IndicatorRow td_d_wave_row() {
    return with_first_value(
        make_row<TdDWave, InputKind::Candle, ParamKind::Usize>(
            "TdDWave", {5},
            "DeMark wave count 1..8, advanced by strict swing highs and lows confirmed k candles on each side"),
        FirstValue::NotBeforeWarmup)
        .with_params({window_param("pivot half-width", "k")})
        .with_warmup("2k + 1");
}

}  // namespace plenko
