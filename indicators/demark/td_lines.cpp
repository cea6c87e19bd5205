// TdLines: DeMark setup lines. Each close is compared with the close a bars
// earlier; a run of lower closes tracks its highest high and, once it counts
// L closes, sets the resistance to it (following it while the run goes on);
// a run of higher closes sets the support to its lowest low the same way.
// An equal close ends both runs. Yields the resistance (NaN while only a
// support exists), fields `resistance` and `support`.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TdLines {
public:
    static constexpr std::array<std::string_view, 2> field_names{"resistance", "support"};

    // The lookback and run length take any positive count (a huge lookback never fills).
    static Expected<TdLines, IndicatorError> create(std::size_t lookback, std::size_t length) {
        if (lookback == 0 || length == 0) return unexpected(IndicatorError::zero_period());
        return TdLines(lookback, length);
    }

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return closes_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    TdLines(std::size_t lookback, std::size_t length) : closes_(sat_add(lookback, 1)), length_(length) {}

    RingWindow<double> closes_;  // a + 1 closes, the current one newest
    std::size_t length_;
    std::size_t buy_run_ = 0;   // lower closes in a row
    std::size_t sell_run_ = 0;  // higher closes in a row
    double run_high_ = 0.0;
    double run_low_ = 0.0;
    std::array<double, 2> out_{NAN, NAN};  // resistance, support; NaN while absent
};

std::optional<double> TdLines::update(const Candle& c) {
    closes_.push(c.close);
    if (!closes_.full()) return std::nullopt;
    const double before = closes_.oldest();
    if (c.close < before) {
        run_high_ = buy_run_ == 0 || c.high > run_high_ ? c.high : run_high_;
        if (buy_run_ < length_) ++buy_run_;
        sell_run_ = 0;
        if (buy_run_ == length_) out_[0] = run_high_;
    } else if (c.close > before) {
        run_low_ = sell_run_ == 0 || c.low < run_low_ ? c.low : run_low_;
        if (sell_run_ < length_) ++sell_run_;
        buy_run_ = 0;
        if (sell_run_ == length_) out_[1] = run_low_;
    } else {
        buy_run_ = 0;
        sell_run_ = 0;
    }
    if (std::isnan(out_[0]) && std::isnan(out_[1])) return std::nullopt;
    return out_[0];
}

// The first value waits for the first run of L closes.
IndicatorRow td_lines_row() {
    return with_first_value(
        make_row<TdLines, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
            "TdLines", {4, 9},
            "DeMark lines: resistance at the highest high of a run of L lower closes, support at the lowest low "
            "of a run of L higher closes"),
        FirstValue::NotBeforeWarmup)
        .with_params({count_param("setup lookback", "a"), count_param("run length", "L")})
        .with_warmup("a + 1");
}

}  // namespace plenko
