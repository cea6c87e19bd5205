// Nrtr: trailing reverse over the closes, k = percentage/100.
// Long: extreme = highest close of the run, value = (1 − k)·extreme, turning
// short on a close below it (extreme = close, value = (1 + k)·close); short
// mirrors it. Starts long at the first close. Validates whole candles.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/true_range.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Nrtr {
public:
    static constexpr std::array<std::string_view, 2> field_names{"value", "direction"};

    static Expected<Nrtr, IndicatorError> create(double percentage);

    // Only the close is used, and every candle from the first on yields a value, which matches a
    // warmup of 1.
    std::optional<double> update(const Candle& c) {
        const double close = c.close;
        if (!started_) {
            started_ = true;
            extreme_ = close;
            // Example with k = 0.02: a first close of 100 starts long at 98.
            value_ = below_ * close;
        } else if (long_) {
            // While long, the extreme can only rise, so the value trails k below the highest close
            // of the run.
            extreme_ = max_keeping_numbers(extreme_, close);
            value_ = below_ * extreme_;
            // Example: with extreme 110 the value is 107.8; a close of 107 is below it, so the
            // side turns short with extreme 107 and value 107 · 1.02 = 109.14.
            if (close < value_) {
                long_ = false;
                extreme_ = close;
                value_ = above_ * close;
            }
        } else {
            // This mirrors the long side: the extreme can only fall, and the value sits k above
            // the lowest close of the run.
            extreme_ = min_keeping_numbers(extreme_, close);
            value_ = above_ * extreme_;
            if (close > value_) {
                long_ = true;
                extreme_ = close;
                value_ = below_ * close;
            }
        }
        // Direction is +1 while long and −1 while short; it is stored after any turn on this bar.
        out_ = {value_, long_ ? 1.0 : -1.0};
        return out_[0];
    }
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    // k is a fraction, so both factors are computed once here instead of on every bar.
    explicit Nrtr(double k) : below_(1.0 - k), above_(1.0 + k) {}

    double below_;  // 1 − k
    double above_;  // 1 + k
    bool started_ = false;
    bool long_ = true;
    double extreme_ = 0.0;
    double value_ = 0.0;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<Nrtr, IndicatorError> Nrtr::create(double percentage) {
    // The test is written as a negation, so a NaN, which fails both comparisons, is rejected as
    // well.
    if (!(percentage > 0.0 && percentage < 100.0)) {
        return unexpected(IndicatorError::invalid_parameter("NRTR percentage must be in (0, 100)"));
    }
    // The percentage becomes a fraction here: 2 becomes 0.02.
    return Nrtr(percentage / 100.0);
}

IndicatorRow nrtr_row() {
    return make_row<Nrtr, InputKind::Candle, ParamKind::F64>(
        "Nrtr", {2},
        "trailing reverse at (1 ∓ percentage/100)·the run's extreme close, turning on a close beyond it")
        .with_params({number_param("percentage", "percentage").above(0).below(100)})
        .with_warmup("1");
}

}  // namespace plenko
