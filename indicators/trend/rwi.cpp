// Rwi: random walk index. For every lookback k = 2 … n the current candle is
// compared with the oldest of the last k candles (k − 1 bars back), the same
// k candles whose true ranges S_k give ATR_k = S_k/k; the candidates are
// (high − low_then)/((S_k/k)·√k) and (high_then − low)/((S_k/k)·√k), a
// candidate being skipped when its divisor is 0. `high` and `low` are the
// largest candidates of each kind, 0 when all were skipped.

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

namespace {

struct RwiBar {
    double high;
    double low;
    double true_range;
};

}  // namespace

class Rwi {
public:
    static constexpr std::array<std::string_view, 2> field_names{"high", "low"};

    static Expected<Rwi, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        bars_.push({c.high, c.low, true_range_.update(c)});
        if (!bars_.full()) return std::nullopt;
        constexpr double none = std::numeric_limits<double>::quiet_NaN();
        const std::size_t n = bars_.length();
        // ATR_k sums the newest k ranges, newest first: one pass serves
        // every k. Index n − 1 is the current candle.
        double sum = bars_[n - 1].true_range;
        double best_high = none;
        double best_low = none;
        bool any = false;  // a candidate pair with a non-zero divisor
        for (std::size_t k = 2; k <= n; ++k) {
            const RwiBar& then = bars_[n - k];
            sum = sum + then.true_range;
            const double kf = static_cast<double>(k);
            const double divisor = (sum / kf) * std::sqrt(kf);
            if (divisor == 0.0) continue;
            best_high = max_keeping_numbers(best_high, (c.high - then.low) / divisor);
            best_low = max_keeping_numbers(best_low, (then.high - c.low) / divisor);
            any = true;
        }
        out_ = {any ? best_high : 0.0, any ? best_low : 0.0};
        return out_[0];
    }
    std::size_t warmup_period() const { return bars_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    explicit Rwi(std::size_t n) : bars_(n) {}

    RingWindow<RwiBar> bars_;
    TrueRangeCore true_range_;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<Rwi, IndicatorError> Rwi::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("RWI requires period >= 2"));
    return Rwi(period);
}

IndicatorRow rwi_row() {
    return make_row<Rwi, InputKind::Candle, ParamKind::Usize>(
        "Rwi", {14},
        "random walk index: largest (high − low k−1 back)/((S_k/k)·√k) and (high k−1 back − low)/(…) over k = 2 … n")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
