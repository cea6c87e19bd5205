// HiLoActivator: simple averages H and L of the last n highs and lows. The
// bar on which both first exist only stores them; on every later bar, with
// the previous bar's H and L, a close above H sets the trend up and yields L,
// else a close below L sets it down and yields H, else the trend stays (down
// before any up) and the value is L when up, H when down.

#include <cstddef>
#include <optional>

#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class HiLoActivator {
public:
    static Expected<HiLoActivator, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        const auto h = highs_.update(c.high);
        const auto l = lows_.update(c.low);
        if (!h || !l) return std::nullopt;
        std::optional<double> out;
        if (has_previous_) {
            if (c.close > prev_high_avg_) {
                up_ = true;
                out = prev_low_avg_;
            } else if (c.close < prev_low_avg_) {
                up_ = false;
                out = prev_high_avg_;
            } else {
                out = up_ ? prev_low_avg_ : prev_high_avg_;
            }
        }
        prev_high_avg_ = *h;
        prev_low_avg_ = *l;
        has_previous_ = true;
        return out;
    }
    std::size_t warmup_period() const { return sat_add(highs_.length(), 1); }

private:
    explicit HiLoActivator(std::size_t n) : highs_(n), lows_(n) {}

    SimpleAverage highs_;
    SimpleAverage lows_;
    bool has_previous_ = false;
    bool up_ = false;
    double prev_high_avg_ = 0.0;
    double prev_low_avg_ = 0.0;
};

Expected<HiLoActivator, IndicatorError> HiLoActivator::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return HiLoActivator(period);
}

IndicatorRow hi_lo_activator_row() {
    return make_row<HiLoActivator, InputKind::Candle, ParamKind::Usize>(
        "HiLoActivator", {3},
        "against the previous bar's simple averages H and L of n highs and lows: a close above H yields L (up), "
        "below L yields H (down), else the side's level")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
