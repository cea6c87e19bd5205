// ZeroLagMacd: MACD over zero-lag averages, macd = Zlema_fast − Zlema_slow, signal = Zlema_signal(macd),
// histogram = macd − signal.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/macd_lines.hpp"
#include "indicators/momentum/cores/periods.hpp"
#include "indicators/moving_averages/zlema.hpp"

namespace plenko {

// MACD built from three Zlema stages held inside MacdLines; out_ keeps the last macd, signal and
// histogram for field_values.
class ZeroLagMacd {
public:
    static constexpr std::array<std::string_view, 3> field_names{"macd", "signal", "histogram"};

    static Expected<ZeroLagMacd, IndicatorError> create(std::size_t fast, std::size_t slow, std::size_t signal) {
        if (auto ok = check_periods({fast, slow, signal}); !ok) return unexpected(ok.error());
        // Equal periods are rejected as well, so (26, 26, 9) fails here after passing the period
        // checks.
        if (fast >= slow) {
            return unexpected(IndicatorError::invalid_period("ZeroLagMACD fast period must be strictly less than slow"));
        }
        // slow and signal are passed again as plain lengths because the warm-up sum is fixed once
        // at construction.
        return ZeroLagMacd(*Zlema::create(fast), *Zlema::create(slow), *Zlema::create(signal), slow, signal);
    }

    std::optional<double> update(double close) {
        // On a bar without a full set of lines, out_ keeps its earlier contents.
        if (!lines_.update(close)) return std::nullopt;
        const MacdValues& v = lines_.values();
        // All three fields are stored, but only macd is returned as the primary value.
        out_ = {v.macd, v.signal, v.histogram};
        return out_[0];
    }
    std::size_t warmup_period() const { return warmup_; }
    std::span<const double> field_values() const { return out_; }

private:
    // Zlema(n) yields first at n + ⌊(n − 1)/2⌋; the signal's first input is
    // the macd of that bar for the slow length.
    ZeroLagMacd(Zlema fast, Zlema slow, Zlema signal, std::size_t slow_length, std::size_t signal_length)
        : lines_(std::move(fast), std::move(slow), std::move(signal)),
          warmup_(sat_sub(sat_add(sat_add(slow_length, (slow_length - 1) / 2),
                                  sat_add(signal_length, (signal_length - 1) / 2)),
                          1)) {}

    MacdLines<Zlema, Zlema, Zlema> lines_;
    // Example for slow 26, signal 9: 26 + 12 + 9 + 4 − 1 = 50 bars.
    std::size_t warmup_;
    // NaN until the first bar that yields, so field_values read before then shows no numbers.
    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow zero_lag_macd_row() {
    return make_row<ZeroLagMacd, InputKind::Close, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
        "ZeroLagMacd", {12, 26, 9}, "MACD over zero-lag EMAs: Zlema(fast) − Zlema(slow), signal Zlema(signal) of it")
        .with_params({window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period"),
                      window_param("signal period", "signal")})
        .with_warmup("slow + ⌊(slow − 1)/2⌋ + signal + ⌊(signal − 1)/2⌋ − 1");
}

}  // namespace plenko
