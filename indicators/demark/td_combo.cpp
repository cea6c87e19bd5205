// TdCombo: the DeMark combo countdown. After a completed setup sets the
// direction, a candle counts (up to M) when its close is beyond the previous
// close and at or beyond the low (buy) or high (sell) of the candle b bars
// earlier, and its low (buy) or high (sell) reaches the previous candle's;
// +buy count, −sell count, 0 before the first completed setup.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/demark/cores/countdown.hpp"

namespace plenko {

class TdCombo {
public:
    // Lookbacks and lengths take any positive count (a huge lookback never fills).
    static Expected<TdCombo, IndicatorError> create(std::size_t a, std::size_t setup_length, std::size_t b,
                                                    std::size_t countdown_length) {
        if (a == 0 || setup_length == 0 || b == 0 || countdown_length == 0) {
            return unexpected(IndicatorError::zero_period());
        }
        return TdCombo(a, setup_length, b, countdown_length);
    }

    std::optional<double> update(const Candle& c) {
        if (!core_.update(c)) return std::nullopt;
        return core_.countdown();
    }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    TdCombo(std::size_t a, std::size_t l, std::size_t b, std::size_t m) : core_(a, l, b, m) {}

    CountdownCore<ComboRule> core_;
};

IndicatorRow td_combo_row() {
    return make_row<TdCombo, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize,
                    ParamKind::Usize>(
        "TdCombo", {4, 9, 2, 13},
        "DeMark combo countdown after a completed setup: closes beyond the previous close and the b-back "
        "extreme, to M; +buy, -sell")
        .with_params({count_param("setup lookback", "a"),
                      count_param("setup length", "L"),
                      count_param("countdown lookback", "b"),
                      count_param("countdown length", "M")})
        .with_warmup("max(a, b) + 1");
}

}  // namespace plenko
