// MacdIndicator: moving-average convergence/divergence, macd = EMA_fast − EMA_slow, signal = EMA_signal(macd),
// histogram = macd − signal; nothing before the signal exists. The value is macd.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/macd_lines.hpp"
#include "indicators/momentum/cores/periods.hpp"

namespace plenko {

class MacdIndicator {
public:
    // The three output names, in the order kept in out_ and written to out.fields.
    static constexpr std::array<std::string_view, 3> field_names{"macd", "signal", "histogram"};

    static Expected<MacdIndicator, IndicatorError> create(std::size_t fast, std::size_t slow, std::size_t signal) {
        if (auto ok = check_periods({fast, slow, signal}); !ok) return unexpected(ok.error());
        if (fast >= slow) {
            return unexpected(IndicatorError::invalid_period("fast period must be strictly less than slow period"));
        }
        return MacdIndicator(fast, slow, signal);
    }

    std::optional<double> update(double close) {
        if (!lines_.update(close)) return std::nullopt;
        const MacdValues& v = lines_.values();
        // All three lines are cached so field_values can expose them, while the returned value is
        // the macd line alone.
        out_ = {v.macd, v.signal, v.histogram};
        return out_[0];
    }
    // This is the batch form of update over count closes. warm_up feeds bars one at a time through
    // update while the lines are not steady and returns the index i where the steady loop takes
    // over. From i on, steady_run writes all four outputs directly.
    void update_run(const double* close, std::size_t count, const RunOutput& out) {
        std::size_t i = warm_up(
            count, [&] { return lines_.steady(); },
            [&](std::size_t k) {
                const std::optional<double> r = update(close[k]);
                // The per-bar path writes the value and its presence flag through write_result.
                write_result(out.value, out.has, k, r);
                // Bars without a result get NaN in every field column, matching the NaNs out_
                // starts with.
                for (std::size_t f = 0; f < 3; ++f) out.fields[f][k] = r ? out_[f] : NAN;
            });
        double* const value = out.value;
        std::uint8_t* const has = out.has;
        double* const macd = out.fields[0];
        double* const signal = out.fields[1];
        double* const histogram = out.fields[2];
        // Every bar from i to count gets a value in the loop below, so their presence flags are
        // set here in one pass.
        std::fill(has + i, has + count, std::uint8_t{1});  // apart: a byte store may alias the loop's state
        // steady_run passes macd, signal and histogram for bar k. The value column and the macd
        // field both get m.
        lines_.steady_run(close, i, count, [&](std::size_t k, double m, double s, double h) {
            value[k] = m;
            macd[k] = m;
            signal[k] = s;
            histogram[k] = h;
        });
        // steady_run advances lines_ but not out_, so out_ is refreshed from the last bar to keep
        // field_values in step. When no bars were left for the loop, out_ already matches and this
        // is skipped.
        if (i < count) {
            const MacdValues& v = lines_.values();
            out_ = {v.macd, v.signal, v.histogram};
        }
    }
    std::size_t warmup_period() const { return warmup_; }
    // All three entries are NaN until the first result.
    std::span<const double> field_values() const { return out_; }

private:
    MacdIndicator(std::size_t fast, std::size_t slow, std::size_t signal)
        : lines_(ExponentialAverage(fast), ExponentialAverage(slow), ExponentialAverage(signal)),
          warmup_(sat_sub(sat_add(slow, signal), 1)) {}

    MacdLines<ExponentialAverage, ExponentialAverage, ExponentialAverage> lines_;
    std::size_t warmup_;
    // NaN until update first returns a value.
    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow macd_indicator_row() {
    // Same defaults, rules and warmup as the histogram row, but this class also exposes its three
    // lines as fields.
    return make_row<MacdIndicator, InputKind::Close, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
               "MacdIndicator", {12, 26, 9},
               "MACD: macd = EMA(fast) − EMA(slow), signal = EMA(signal) of macd, histogram = macd − signal")
        .with_params({window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period"),
                      window_param("signal period", "signal")})
        .with_warmup("slow + signal − 1");
}

}  // namespace plenko
