// TdRiskLevel: DeMark risk levels. Each close is compared with the close a
// bars earlier; a run of lower closes tracks its lowest low (the first
// candle keeps a tie) with that candle's true range, and on the candle where
// it counts L closes sets the buy risk to lowest low − true range; a run of
// higher closes sets the sell risk to highest high + true range the same
// way. An equal close ends both runs. Yields the buy risk (NaN while only a
// sell risk exists), fields `buy_risk` and `sell_risk`.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TdRiskLevel {
public:
    static constexpr std::array<std::string_view, 2> field_names{"buy_risk", "sell_risk"};

    // The lookback and run length take any positive count (a huge lookback never fills).
    static Expected<TdRiskLevel, IndicatorError> create(std::size_t lookback, std::size_t length) {
        if (lookback == 0 || length == 0) return unexpected(IndicatorError::zero_period());
        return TdRiskLevel(lookback, length);
    }

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return closes_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    TdRiskLevel(std::size_t lookback, std::size_t length) : closes_(sat_add(lookback, 1)), length_(length) {}

    RingWindow<double> closes_;  // a + 1 closes, the current one newest
    // Every accepted candle's close, warm-up included, is the next one's
    // previous close; only the very first candle uses high − low.
    TrueRangeCore true_range_;
    std::size_t length_;
    std::size_t buy_run_ = 0;
    std::size_t sell_run_ = 0;
    double lowest_low_ = 0.0;
    double lowest_range_ = 0.0;  // true range of the lowest low's candle
    double highest_high_ = 0.0;
    double highest_range_ = 0.0;
    std::array<double, 2> out_{NAN, NAN};  // buy risk, sell risk; NaN while absent
};

std::optional<double> TdRiskLevel::update(const Candle& c) {
    const double tr = true_range_.update(c);
    closes_.push(c.close);
    if (!closes_.full()) return std::nullopt;
    const double before = closes_.oldest();
    if (c.close < before) {
        if (buy_run_ == 0 || c.low < lowest_low_) {
            lowest_low_ = c.low;
            lowest_range_ = tr;
        }
        sell_run_ = 0;
        if (buy_run_ < length_ && ++buy_run_ == length_) out_[0] = lowest_low_ - lowest_range_;
    } else if (c.close > before) {
        if (sell_run_ == 0 || c.high > highest_high_) {
            highest_high_ = c.high;
            highest_range_ = tr;
        }
        buy_run_ = 0;
        if (sell_run_ < length_ && ++sell_run_ == length_) out_[1] = highest_high_ + highest_range_;
    } else {
        buy_run_ = 0;
        sell_run_ = 0;
    }
    if (std::isnan(out_[0]) && std::isnan(out_[1])) return std::nullopt;
    return out_[0];
}

// The first value waits for the first run of L closes.
IndicatorRow td_risk_level_row() {
    return with_first_value(
        make_row<TdRiskLevel, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
            "TdRiskLevel", {4, 9},
            "DeMark risk levels: lowest low - its true range when a run of L lower closes completes, highest "
            "high + its true range for L higher closes"),
        FirstValue::NotBeforeWarmup)
        .with_params({count_param("setup lookback", "a"), count_param("run length", "L")})
        .with_warmup("a + 1");
}

}  // namespace plenko
