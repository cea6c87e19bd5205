// UltimateOscillator: 100·(4·r_short + 2·r_medium + r_long)/7 with r = Σbp/Σtr over each length,
// bp = close − min(low, prev close) and tr = max(high, prev close) − min(low, prev close); r = 0.5 when Σtr is 0.
//
// The lengths are used as given, in any order. The sums are carried like the
// simple-average core (re-summed every 16·length inputs); a window whose true
// ranges are all 0 is recognised by count, not by its carried sum, which may
// keep residue from ranges that have left.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

namespace {

struct PressureRatio {
    WindowSum pressure;
    WindowSum range;

    explicit PressureRatio(std::size_t n) : pressure(n), range(n) {}

    // Σbp/Σtr once the window is full; 0.5 while no true range in it is non-zero.
    Maybe update(double bp, double tr) {
        pressure.push(bp);
        range.push(tr);
        if (!range.full()) return {0.0, false};
        const double total = range.sum();
        if (!range.any_nonzero() || !(total > 0.0)) return {0.5, true};
        return {pressure.sum() / total, true};
    }
};

}  // namespace

class UltimateOscillator {
public:
    static Expected<UltimateOscillator, IndicatorError> create(std::size_t short_length, std::size_t medium_length,
                                                               std::size_t long_length) {
        if (auto ok = check_periods({short_length, medium_length, long_length}); !ok) return unexpected(ok.error());
        return UltimateOscillator(short_length, medium_length, long_length);
    }

    std::optional<double> update(const Candle& c) {
        if (!has_previous_) {
            previous_close_ = c.close;
            has_previous_ = true;
            return std::nullopt;
        }
        const double floor = min_keeping_numbers(c.low, previous_close_);
        const double bp = c.close - floor;
        const double tr = max_keeping_numbers(c.high, previous_close_) - floor;
        previous_close_ = c.close;
        const Maybe s = short_.update(bp, tr);
        const Maybe m = medium_.update(bp, tr);
        const Maybe l = long_.update(bp, tr);
        if (!s.has || !m.has || !l.has) return std::nullopt;
        return 100.0 * (4.0 * s.value + 2.0 * m.value + l.value) / 7.0;
    }
    std::size_t warmup_period() const {
        return sat_add(std::max({short_.range.length(), medium_.range.length(), long_.range.length()}), 1);
    }

private:
    UltimateOscillator(std::size_t s, std::size_t m, std::size_t l) : short_(s), medium_(m), long_(l) {}

    PressureRatio short_;
    PressureRatio medium_;
    PressureRatio long_;
    double previous_close_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow ultimate_oscillator_row() {
    return make_row<UltimateOscillator, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
        "UltimateOscillator", {7, 14, 28},
        "100·(4·r1 + 2·r2 + r3)/7, r = Σ buying pressure/Σ true range over each length; 0.5 per flat window")
        .with_params({window_param("short", "short"), window_param("medium", "medium"), window_param("long", "long")})
        .with_warmup("long + 1");
}

}  // namespace plenko
