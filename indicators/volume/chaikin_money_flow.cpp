// ChaikinMoneyFlow: Σ(MFM · volume) / Σvolume over the last n candles, 0
// when the window holds no volume (told by an exact count, not by the
// carried float sum).

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volume/cores/counted_window_sum.hpp"
#include "indicators/volume/cores/money_flow.hpp"

namespace plenko {

class ChaikinMoneyFlow {
public:
    static Expected<ChaikinMoneyFlow, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return ChaikinMoneyFlow(period);
    }

    std::optional<double> update(const Candle& c) {
        sums_.push({money_flow_multiplier(c) * c.volume, c.volume});
        if (!sums_.full()) return std::nullopt;
        if (sums_.all_zero(kVolume)) return 0.0;
        return sums_.sum(kFlow) / sums_.sum(kVolume);
    }
    std::size_t warmup_period() const { return sums_.length(); }

private:
    static constexpr std::size_t kFlow = 0;
    static constexpr std::size_t kVolume = 1;

    explicit ChaikinMoneyFlow(std::size_t n) : sums_(n) {}

    CountedWindowSums<2> sums_;  // MFM · volume and volume of each candle
};

IndicatorRow chaikin_money_flow_row() {
    return make_row<ChaikinMoneyFlow, InputKind::Candle, ParamKind::Usize>(
        "ChaikinMoneyFlow", {20},
        "sum(MFM * volume)/sum(volume) over the last n candles, 0 when they hold no volume")
        .with_params({window_param("period", "n")})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko
