// AtrTrailingStop: with d = multiplier·ATR, the first stop is close − d.
// Then, against the previous stop S and close pc: above S the candidate is
// close − d, kept at least S while pc was above S too; at or below S it is
// close + d, kept at most S while close and pc were both below S.

#include <cstddef>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/wilder_atr.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class AtrTrailingStop {
public:
    static Expected<AtrTrailingStop, IndicatorError> create(std::size_t period, double multiplier);

    std::optional<double> update(const Candle& c) {
        const auto atr = atr_.update(c);
        const double pc = prev_close_;
        prev_close_ = c.close;
        if (!atr) return std::nullopt;
        const double d = multiplier_ * *atr;
        if (!started_) {
            started_ = true;
            stop_ = c.close - d;
            return stop_;
        }
        const double s = stop_;
        if (c.close > s) {
            const double candidate = c.close - d;
            stop_ = pc > s ? max_keeping_numbers(candidate, s) : candidate;
        } else {
            const double candidate = c.close + d;
            stop_ = c.close < s && pc < s ? min_keeping_numbers(candidate, s) : candidate;
        }
        return stop_;
    }
    std::size_t warmup_period() const { return atr_.length(); }

private:
    AtrTrailingStop(std::size_t n, double multiplier) : atr_(n), multiplier_(multiplier) {}

    WilderAtr atr_;
    double multiplier_;
    double prev_close_ = 0.0;
    bool started_ = false;
    double stop_ = 0.0;
};

Expected<AtrTrailingStop, IndicatorError> AtrTrailingStop::create(std::size_t period, double multiplier) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return AtrTrailingStop(period, multiplier);
}

IndicatorRow atr_trailing_stop_row() {
    return make_row<AtrTrailingStop, InputKind::Candle, ParamKind::Usize, ParamKind::F64>(
        "AtrTrailingStop", {14, 3},
        "close ∓ multiplier·ATR, held as the larger (long) or smaller (short) of it and the previous stop "
        "while the trade continues")
        .with_params({window_param("period", "n"), number_param("multiplier", "multiplier")})
        .with_warmup("n");
}

}  // namespace plenko
