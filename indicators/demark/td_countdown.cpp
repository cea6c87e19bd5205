// TdCountdown: the DeMark sequential countdown. After a completed setup sets
// the direction, closes at or below the low (buy) or at or above the high
// (sell) of the candle b bars earlier count up to M, the last one also
// reaching the close of countdown bar M − 5; +buy count, −sell count, 0
// before the first completed setup.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/demark/cores/countdown.hpp"

namespace plenko {

class TdCountdown {
public:
    // Lookbacks and lengths take any positive count (a huge lookback never fills).
    static Expected<TdCountdown, IndicatorError> create(std::size_t a, std::size_t setup_length, std::size_t b,
                                                        std::size_t countdown_length) {
        if (a == 0 || setup_length == 0 || b == 0 || countdown_length == 0) {
            return unexpected(IndicatorError::zero_period());
        }
        return TdCountdown(a, setup_length, b, countdown_length);
    }

    std::optional<double> update(const Candle& c) {
        if (!core_.update(c)) return std::nullopt;
        return core_.countdown();
    }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    TdCountdown(std::size_t a, std::size_t l, std::size_t b, std::size_t m) : core_(a, l, b, m) {}

    CountdownCore<SequentialRule> core_;
};

IndicatorRow td_countdown_row() {
    return make_row<TdCountdown, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize,
                    ParamKind::Usize>(
        "TdCountdown", {4, 9, 2, 13},
        "DeMark countdown after a completed setup: closes beyond the low/high b bars back, to M; +buy, -sell")
        .with_params({count_param("setup lookback", "a"),
                      count_param("setup length", "L"),
                      count_param("countdown lookback", "b"),
                      count_param("countdown length", "M")})
        .with_warmup("max(a, b) + 1");
}

}  // namespace plenko
