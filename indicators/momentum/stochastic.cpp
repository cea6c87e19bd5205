// Stochastic: %K = 100·(close − LL)/(HH − LL) over the last k candles (50 when HH = LL) and %D its simple average
// over d. Fields k, d.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/core/batch_run.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/candle_range.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

// Two paths compute the same result: update for one candle at a time, and update_run for arrays of
// bars. Both leave the latest %K and %D pair in out_, which field_values exposes.
class Stochastic {
public:
    // The field order matches the out_ indices and the order of out.fields used in update_run.
    static constexpr std::array<std::string_view, 2> field_names{"k", "d"};

    static Expected<Stochastic, IndicatorError> create(std::size_t k_length, std::size_t d_length) {
        if (auto ok = check_periods({k_length, d_length}); !ok) return unexpected(ok.error());
        return Stochastic(k_length, d_length);
    }

    std::optional<double> update(const Candle& c) {
        range_.push(c);
        if (!range_.full()) return std::nullopt;
        const double k = raw_stochastic(c.close, range_.highest(), range_.lowest());
        // %K enters the d-length window only once the k-candle range is full, so %D waits d − 1
        // more bars.
        const Maybe d = average_.update(k);
        if (!d.has) return std::nullopt;
        out_ = {k, d.value};
        // out_ is overwritten only when both %K and %D exist, so during warmup it keeps the
        // previous pair, or NaN before the first one.
        return out_[0];
    }
    void update_run(const CandleRun& bars, std::size_t count, const RunOutput& out) {
        double* const value = out.value;
        std::uint8_t* const has = out.has;
        const double* const closes = bars.close;  // a local: byte stores cannot move it
        double* const k_out = out.fields[0];
        double* const d_out = out.fields[1];
        // The first callback runs the full per-candle update for bar j. The second gets bar j's
        // window highest and lowest and does only the %K and %D steps. Each must set value, has, k
        // and d at j.
        run_with_range(
            range_, bars, count,
            [&](std::size_t j) {
                // Only high, low and close are filled, since update reads no other candle field.
                const std::optional<double> r = update(Candle{0, 0.0, bars.high[j], bars.low[j], bars.close[j], 0.0});
                write_result(value, has, j, r);
                // Bars without a result get NaN in both fields, in line with the has flag written
                // as 0.
                k_out[j] = r ? out_[0] : NAN;
                d_out[j] = r ? out_[1] : NAN;
            },
            [&](std::size_t j, double highest, double lowest) {
                const double k = raw_stochastic(closes[j], highest, lowest);
                const Maybe d = average_.update(k);
                // While %D is still warming up, every output at j is NaN and has is 0, the same as
                // the per-candle path returning nullopt.
                if (!d.has) {
                    value[j] = k_out[j] = d_out[j] = NAN;
                    has[j] = 0;
                    return;
                }
                // Updating out_ here keeps field_values and any later per-candle call consistent
                // with the batch results.
                out_ = {k, d.value};
                value[j] = k_out[j] = k;
                d_out[j] = d.value;
                has[j] = 1;
            });
    }
    // With k = 14 and d = 3 the first pair appears at candle 14 + 3 − 1 = 16.
    std::size_t warmup_period() const { return sat_sub(sat_add(range_.length(), average_.length()), 1); }
    std::span<const double> field_values() const { return out_; }

private:
    Stochastic(std::size_t k, std::size_t d) : range_(k), average_(d) {}

    CandleRange range_;
    WindowSum average_;
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow stochastic_row() {
    return make_row<Stochastic, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
               "Stochastic", {14, 3},
               "fast stochastic: %K = 100·(close − LL)/(HH − LL) over k candles, %D = SMA(d) of %K")
        .with_params({window_param("%K length", "k"), window_param("%D length", "d")})
        .with_warmup("k + d − 1");
}

}  // namespace plenko
