// NewPriceLines: runs of rising and of falling closes; from bar 2 the value
// is −1 once count closes in a row rose, else +1 once count in a row fell,
// else 0 (a completed run signals the opposite way). An unchanged close
// clears both runs.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class NewPriceLines {
public:
    static Expected<NewPriceLines, IndicatorError> create(std::size_t count);

    std::optional<double> update(const Candle& c) {
        const double close = c.close;
        if (!has_previous_) {
            has_previous_ = true;
            previous_ = close;
            return std::nullopt;
        }
        // Runs saturate at count: only reaching it matters.
        if (close > previous_) {
            if (rises_ < count_) ++rises_;
            falls_ = 0;
        } else {
            rises_ = 0;
            if (close < previous_) {
                if (falls_ < count_) ++falls_;
            } else {
                falls_ = 0;
            }
        }
        previous_ = close;
        if (rises_ >= count_) return -1.0;
        if (falls_ >= count_) return 1.0;
        return 0.0;
    }
    std::size_t warmup_period() const { return 2; }

private:
    explicit NewPriceLines(std::size_t count) : count_(count) {}

    std::size_t count_;
    bool has_previous_ = false;
    double previous_ = 0.0;
    std::size_t rises_ = 0;
    std::size_t falls_ = 0;
};

Expected<NewPriceLines, IndicatorError> NewPriceLines::create(std::size_t count) {
    if (auto ok = check_period(count); !ok) return unexpected(ok.error());
    if (count < 2) return unexpected(IndicatorError::invalid_period("new price lines count must be >= 2"));
    return NewPriceLines(count);
}

IndicatorRow new_price_lines_row() {
    return make_row<NewPriceLines, InputKind::Candle, ParamKind::Usize>(
        "NewPriceLines", {8},
        "−1 after count rising closes in a row, +1 after count falling closes in a row, else 0")
        .with_params({window_param("line count").at_least(2)})
        .with_warmup("2");
}

}  // namespace plenko
