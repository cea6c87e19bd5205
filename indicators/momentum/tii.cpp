// Tii: trend intensity index, 100·pos/(pos + neg) over the last m deviations of the close from its SMA_p,
// pos the sum of the positive ones and neg that of the magnitudes of the negative ones; 50 when the sum is not
// positive.
//
// Both sums are carried like the simple-average core (re-summed every 16·m
// inputs); a side whose window holds no non-zero deviation is exactly 0, so
// a window of zero deviations reads 50, not a ratio of leftover residue.

#include <cstddef>
#include <optional>

#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

class Tii {
public:
    static Expected<Tii, IndicatorError> create(std::size_t average_length, std::size_t deviation_length) {
        if (auto ok = check_periods({average_length, deviation_length}); !ok) return unexpected(ok.error());
        return Tii(average_length, deviation_length);
    }

    std::optional<double> update(double close) {
        const Maybe mean = average_.update(close);
        if (!mean.has) return std::nullopt;
        const double deviation = close - mean.value;
        positive_.push(deviation > 0.0 ? deviation : 0.0);
        negative_.push(-deviation > 0.0 ? -deviation : 0.0);
        if (!positive_.full()) return std::nullopt;
        if (!positive_.any_nonzero() && !negative_.any_nonzero()) return 50.0;
        const double pos = positive_.sum();
        const double total = pos + negative_.sum();
        if (!(total > 0.0)) return 50.0;
        const double v = 100.0 * pos / total;
        if (v < 0.0) return 0.0;
        if (v > 100.0) return 100.0;
        return v;
    }
    std::size_t warmup_period() const { return sat_sub(sat_add(average_.length(), positive_.length()), 1); }

private:
    Tii(std::size_t p, std::size_t m) : average_(p), positive_(m), negative_(m) {}

    WindowSum average_;
    WindowSum positive_;  // sums of the last m deviations above and below the average
    WindowSum negative_;
};

IndicatorRow tii_row() {
    return make_row<Tii, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "Tii", {60, 30}, "trend intensity: 100·pos/(pos + neg) of the last m deviations from SMA(p); 50 when none")
        .with_params({window_param("average length", "p"), window_param("deviation length", "m")})
        .with_warmup("p + m − 1");
}

}  // namespace plenko
