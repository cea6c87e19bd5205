// WilliamsR: Williams %R, −100·(HH − close)/(HH − LL) over the last n candles; −50 when HH = LL.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/candle_range.hpp"

namespace plenko {

class WilliamsR {
public:
    static Expected<WilliamsR, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return WilliamsR(period);
    }

    std::optional<double> update(const Candle& c) {
        range_.push(c);
        if (!range_.full()) return std::nullopt;
        const double highest = range_.highest();
        const double lowest = range_.lowest();
        if (highest == lowest) return -50.0;
        return -100.0 * (highest - c.close) / (highest - lowest);
    }
    std::size_t warmup_period() const { return range_.length(); }

private:
    explicit WilliamsR(std::size_t n) : range_(n) {}
    CandleRange range_;
};

IndicatorRow williams_r_row() {
    return make_row<WilliamsR, InputKind::Candle, ParamKind::Usize>(
        "WilliamsR", {14}, "Williams %R: −100·(HH − close)/(HH − LL) over n candles; −50 when HH = LL")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
