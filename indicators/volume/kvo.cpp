// Kvo: Klinger volume oscillator, fast minus slow exponential average
// (mean-seeded) of the volume force
// vf = trend · volume · |2·(dm/cm − 1)| · 100 (0 when cm is 0), with
// dm = high − low, the trend the sign of the change of high + low + close
// (kept when unchanged), and cm the cumulated dm of the current trend
// (restarting from the previous dm when the trend turns). A candle whose vf
// is not finite yields nothing and leaves both averages as they were.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Kvo {
public:
    static Expected<Kvo, IndicatorError> create(std::size_t fast, std::size_t slow) {
        if (auto ok = check_period(fast); !ok) return unexpected(ok.error());
        if (auto ok = check_period(slow); !ok) return unexpected(ok.error());
        if (fast >= slow) return unexpected(IndicatorError::invalid_period("KVO needs fast < slow"));
        return Kvo(fast, slow);
    }

    std::optional<double> update(const Candle& c) {
        const double dm = c.high - c.low;
        const double t = c.high + c.low + c.close;
        if (!has_previous_) {
            previous_dm_ = dm;
            previous_t_ = t;
            has_previous_ = true;
            return std::nullopt;
        }
        double trend = trend_;
        if (t > previous_t_) {
            trend = 1.0;
        } else if (t < previous_t_) {
            trend = -1.0;
        }
        const double cm = (trend == trend_ && trend_ != 0.0) ? cm_ + dm : previous_dm_ + dm;
        const double vf = cm == 0.0 ? 0.0 : trend * c.volume * std::fabs(2.0 * (dm / cm - 1.0)) * 100.0;
        previous_dm_ = dm;
        previous_t_ = t;
        trend_ = trend;
        cm_ = cm;
        if (!std::isfinite(vf)) return std::nullopt;
        const auto f = fast_.update(vf);
        const auto s = slow_.update(vf);
        if (!f || !s) return std::nullopt;
        return *f - *s;
    }
    std::size_t warmup_period() const { return sat_add(slow_.length(), 1); }

private:
    Kvo(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}

    ExponentialAverage fast_;
    ExponentialAverage slow_;
    double previous_dm_ = 0.0;
    double previous_t_ = 0.0;
    double trend_ = 0.0;  // 0 until the first change of high + low + close
    double cm_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow kvo_row() {
    return make_row<Kvo, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "Kvo", {34, 55},
        "Klinger oscillator: fast minus slow EMA of the volume force trend*volume*|2*(dm/cm - 1)|*100")
        .with_params({window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period")})
        .with_warmup("slow + 1")
        .reads_volume();
}

}  // namespace plenko
