// VolatilityRatio: the candle's true range over the mean true range of the
// n candles before it, 0 when that mean is not above 0. The first candle
// only primes the previous close, so the ring of n true ranges starts with
// the second candle and the first value comes at candle n + 2.

#include <cstddef>
#include <optional>

#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class VolatilityRatio {
public:
    static Expected<VolatilityRatio, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return sat_add(ranges_.length(), 2); }

private:
    explicit VolatilityRatio(std::size_t n) : ranges_(n) {}

    TrueRangeCore true_range_;
    SimpleAverage ranges_;  // the previous n true ranges
};

Expected<VolatilityRatio, IndicatorError> VolatilityRatio::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return VolatilityRatio(period);
}

std::optional<double> VolatilityRatio::update(const Candle& c) {
    const bool primed = true_range_.has_previous();
    const double tr = true_range_.update(c);
    if (!primed) return std::nullopt;
    std::optional<double> out;
    if (ranges_.full()) {
        const double mean = ranges_.sum() / static_cast<double>(ranges_.length());
        out = mean > 0.0 ? tr / mean : 0.0;
    }
    ranges_.update(tr);
    return out;
}

IndicatorRow volatility_ratio_row() {
    return make_row<VolatilityRatio, InputKind::Candle, ParamKind::Usize>(
        "VolatilityRatio", {14},
        "true range over the mean true range of the n candles before it; 0 when that mean is not above 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 2");
}

}  // namespace plenko
