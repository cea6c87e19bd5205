// WilliamsR: Williams %R, −100·(HH − close)/(HH − LL) over the last n candles; −50 when HH = LL.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/candle_range.hpp"

namespace plenko {

// Williams %R over the last n candles, with one CandleRange shared by the streaming update and the
// batch update_run, so the two paths can be mixed on one instance.
class WilliamsR {
public:
    static Expected<WilliamsR, IndicatorError> create(std::size_t period) {
        // A rejected period returns the error before any window is built.
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return WilliamsR(period);
    }

    std::optional<double> update(const Candle& c) {
        // The candle joins the window before the fullness test, so the n-th candle yields the
        // first value.
        range_.push(c);
        if (!range_.full()) return std::nullopt;
        // Example: HH 12, LL 8, close 11 gives −100·(12 − 11)/4 = −25; a close at HH reads 0, at
        // LL −100.
        return percent_r(c.close, range_.highest(), range_.lowest());
    }
    void update_run(const CandleRun& bars, std::size_t count, const RunOutput& out) {
        double* const value = out.value;
        std::uint8_t* const has = out.has;
        const double* const closes = bars.close;  // a local: byte stores cannot move it
        run_with_range(
            range_, bars, count,
            [&](std::size_t j) {
                // Rebuilds a candle from the run's high, low and close columns, with the other
                // fields zero, and sends it through update so the window advances as in streaming.
                write_result(value, has, j, update(Candle{0, 0.0, bars.high[j], bars.low[j], bars.close[j], 0.0}));
            },
            [&](std::size_t j, double highest, double lowest) {
                // This callback receives the window extremes already found and writes the value
                // and its flag directly.
                value[j] = percent_r(closes[j], highest, lowest);
                has[j] = 1;
            });
    }
    std::size_t warmup_period() const { return range_.length(); }

private:
    static double percent_r(double close, double highest, double lowest) {
        // A flat window would divide 0 by 0, so it reports the midpoint of the 0 to −100 scale.
        if (highest == lowest) return -50.0;
        return -100.0 * (highest - close) / (highest - lowest);
    }

    explicit WilliamsR(std::size_t n) : range_(n) {}
    CandleRange range_;
};

IndicatorRow williams_r_row() {
    return make_row<WilliamsR, InputKind::Candle, ParamKind::Usize>(
               "WilliamsR", {14}, "Williams %R: −100·(HH − close)/(HH − LL) over n candles; −50 when HH = LL")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
