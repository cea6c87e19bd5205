// Mfi: money-flow index. A candle's flow tp · volume is positive when the
// typical price rose from the previous candle's and negative when it fell;
// with P and N the positive and negative flow of the last n candles after
// the first, 100 − 100 / (1 + P / N), or 100 when N is 0 (50 when P is too).
// Whether a window's flow is 0 is told by an exact count of non-zero flows,
// and such a window's flow is used as exactly 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volume/cores/counted_window_sum.hpp"
#include "indicators/volume/cores/money_flow.hpp"

namespace plenko {

class Mfi {
public:
    static Expected<Mfi, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Mfi(period);
    }

    std::optional<double> update(const Candle& c) {
        const double tp = typical_price(c);
        if (!has_previous_) {
            previous_tp_ = tp;
            has_previous_ = true;
            return std::nullopt;
        }
        const double flow = tp * c.volume;
        flows_.push({tp > previous_tp_ ? flow : 0.0, tp < previous_tp_ ? flow : 0.0});
        previous_tp_ = tp;
        if (!flows_.full()) return std::nullopt;
        if (flows_.all_zero(kNegative)) return flows_.all_zero(kPositive) ? 50.0 : 100.0;
        return 100.0 - 100.0 / (1.0 + flows_.sum(kPositive) / flows_.sum(kNegative));
    }
    std::size_t warmup_period() const { return sat_add(flows_.length(), 1); }

private:
    static constexpr std::size_t kPositive = 0;
    static constexpr std::size_t kNegative = 1;

    explicit Mfi(std::size_t n) : flows_(n) {}

    CountedWindowSums<2> flows_;  // positive and negative flow of each candle
    double previous_tp_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow mfi_row() {
    return make_row<Mfi, InputKind::Candle, ParamKind::Usize>(
        "Mfi", {14},
        "money-flow index: 100 - 100/(1 + P/N) over the positive and negative typical-price flows of n candles")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1")
        .reads_volume();
}

}  // namespace plenko
