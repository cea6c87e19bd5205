// RollingVwap: Σ(tp · volume) / Σvolume over the last n candles, with
// running sums; nothing while the window holds no volume (told by an exact
// count of the candles with volume, not by the carried float sum).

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

class RollingVwap {
public:
    static Expected<RollingVwap, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return RollingVwap(period);
    }

    std::optional<double> update(const Candle& c) {
        sums_.push({typical_price(c) * c.volume, c.volume});
        if (!sums_.full() || sums_.all_zero(kVolume)) return std::nullopt;
        return sums_.sum(kPriceVolume) / sums_.sum(kVolume);
    }
    std::size_t warmup_period() const { return sums_.length(); }

private:
    static constexpr std::size_t kPriceVolume = 0;
    static constexpr std::size_t kVolume = 1;

    explicit RollingVwap(std::size_t n) : sums_(n) {}

    CountedWindowSums<2> sums_;  // tp · volume and volume of each candle
};

IndicatorRow rolling_vwap_row() {
    return make_row<RollingVwap, InputKind::Candle, ParamKind::Usize>(
        "RollingVwap", {20},
        "sum(typical price * volume)/sum(volume) over the last n candles; nothing while they hold no volume")
        .with_params({window_param("period", "n")})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko
