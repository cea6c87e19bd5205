// VoltyStop: Wilder's volatility stop. Long, level = max(previous level,
// highest close of the run − multiplier·ATR), turning short when the close
// falls below it (level close + multiplier·ATR, a new run at that close);
// short, level = min(previous level, lowest close of the run +
// multiplier·ATR), turning long when the close rises above it. Starts long
// at the first ATR, the candle being in the run its close is compared with.

#include <cstddef>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/wilder_atr.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class VoltyStop {
public:
    static Expected<VoltyStop, IndicatorError> create(std::size_t period, double multiplier);

    std::optional<double> update(const Candle& c) {
        const auto atr = atr_.update(c);
        if (!atr) return std::nullopt;
        const double distance = multiplier_ * *atr;
        if (!started_) {
            started_ = true;
            extreme_ = c.close;
            level_ = c.close - distance;
        } else if (long_) {
            extreme_ = max_keeping_numbers(extreme_, c.close);
            level_ = max_keeping_numbers(level_, extreme_ - distance);
        } else {
            extreme_ = min_keeping_numbers(extreme_, c.close);
            level_ = min_keeping_numbers(level_, extreme_ + distance);
        }
        if (long_ && c.close < level_) {
            long_ = false;
            extreme_ = c.close;
            level_ = c.close + distance;
        } else if (!long_ && c.close > level_) {
            long_ = true;
            extreme_ = c.close;
            level_ = c.close - distance;
        }
        return level_;
    }
    std::size_t warmup_period() const { return atr_.length(); }

private:
    VoltyStop(std::size_t n, double multiplier) : atr_(n), multiplier_(multiplier) {}

    WilderAtr atr_;
    double multiplier_;
    bool started_ = false;
    bool long_ = true;
    double extreme_ = 0.0;  // highest close of a long run, lowest of a short one
    double level_ = 0.0;
};

Expected<VoltyStop, IndicatorError> VoltyStop::create(std::size_t period, double multiplier) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return VoltyStop(period, multiplier);
}

IndicatorRow volty_stop_row() {
    return make_row<VoltyStop, InputKind::Candle, ParamKind::Usize, ParamKind::F64>(
        "VoltyStop", {14, 3},
        "Wilder's volatility stop: run's extreme close ∓ multiplier·ATR, only tightening, turning on a close "
        "beyond it")
        .with_params({window_param("period", "n"), number_param("multiplier", "multiplier")})
        .with_warmup("n");
}

}  // namespace plenko
