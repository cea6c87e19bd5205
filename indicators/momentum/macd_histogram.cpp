// MacdHistogram: the MACD histogram alone, (EMA_fast − EMA_slow) − EMA_signal(EMA_fast − EMA_slow).

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/macd_lines.hpp"
#include "indicators/momentum/cores/periods.hpp"

namespace plenko {

class MacdHistogram {
public:
    // Checks all three periods with check_periods and then requires fast to be strictly below
    // slow. For example (12, 26, 9) passes, while (26, 26, 9) or (30, 26, 9) returns an
    // invalid_period error. The constructor is private, so this is the only way to build one.
    static Expected<MacdHistogram, IndicatorError> create(std::size_t fast, std::size_t slow, std::size_t signal) {
        if (auto ok = check_periods({fast, slow, signal}); !ok) return unexpected(ok.error());
        if (fast >= slow) {
            return unexpected(IndicatorError::invalid_period("fast period must be strictly less than slow period"));
        }
        return MacdHistogram(fast, slow, signal);
    }

    std::optional<double> update(double close) {
        // MacdLines reports false until its signal line exists, so every bar before then returns
        // nothing.
        if (!lines_.update(close)) return std::nullopt;
        return lines_.values().histogram;
    }
    // The figure comes from the constructor: slow + signal − 1, which is 34 bars for the defaults
    // 12, 26, 9.
    std::size_t warmup_period() const { return warmup_; }

private:
    // Saturating add and subtract keep the warmup from wrapping when slow + signal would overflow
    // std::size_t.
    MacdHistogram(std::size_t fast, std::size_t slow, std::size_t signal)
        : lines_(ExponentialAverage(fast), ExponentialAverage(slow), ExponentialAverage(signal)),
          warmup_(sat_sub(sat_add(slow, signal), 1)) {}

    MacdLines<ExponentialAverage, ExponentialAverage, ExponentialAverage> lines_;
    std::size_t warmup_;
};

IndicatorRow macd_histogram_row() {
    // The row takes one close input and three unsigned parameters defaulting to 12, 26, 9. Its
    // parameter rules repeat the checks in create.
    return make_row<MacdHistogram, InputKind::Close, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
        "MacdHistogram", {12, 26, 9}, "MACD histogram: macd − EMA(signal) of macd, macd = EMA(fast) − EMA(slow)")
        .with_params({window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period"),
                      window_param("signal period", "signal")})
        .with_warmup("slow + signal − 1");
}

}  // namespace plenko
