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
        price_volume_.push(typical_price(c) * c.volume);
        volume_.push(c.volume);
        if (!volume_.full() || volume_.all_zero()) return std::nullopt;
        return price_volume_.sum() / volume_.sum();
    }
    std::size_t warmup_period() const { return volume_.length(); }

private:
    explicit RollingVwap(std::size_t n) : price_volume_(n), volume_(n) {}

    CountedWindowSum price_volume_;
    CountedWindowSum volume_;
};

IndicatorRow rolling_vwap_row() {
    return make_row<RollingVwap, InputKind::Candle, ParamKind::Usize>(
        "RollingVwap", {20},
        "sum(typical price * volume)/sum(volume) over the last n candles; nothing while they hold no volume");
}

}  // namespace plenko
