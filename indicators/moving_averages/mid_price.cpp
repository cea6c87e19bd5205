// MidPrice: midpoint of the highest high and the lowest low of the last n
// candles.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/blocks/window_midpoints.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class MidPrice {
public:
    static Expected<MidPrice, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& candle);
    void update_run(const CandleRun& bars, std::size_t count, const RunOutput& out);
    std::size_t warmup_period() const { return window_.length(); }

private:
    // One candle's high and low, the only fields the ring keeps.
    struct Span {
        double high;
        double low;
    };
    explicit MidPrice(std::size_t n) : window_(n) {}
    RingWindow<Span> window_;
};

Expected<MidPrice, IndicatorError> MidPrice::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return MidPrice(period);
}

std::optional<double> MidPrice::update(const Candle& candle) {
    window_.push({candle.high, candle.low});
    if (!window_.full()) return std::nullopt;
    double high = window_.oldest().high;
    double low = window_.oldest().low;
    window_.for_each([&](const Span& s) {
        if (s.high > high) high = s.high;
        if (s.low < low) low = s.low;
    });
    return safe_midpoint(high, low);
}

// As MidPoint's loop: the first windows of a run joined to the ring's
// newest n − 1 candles, the others within the run's highs and lows.
void MidPrice::update_run(const CandleRun& bars, std::size_t count, const RunOutput& out) {
    double* const value = out.value;
    std::uint8_t* const has = out.has;
    const auto step = [&](std::size_t k) {
        // Only high and low reach update, so the other candle fields are left zero.
        write_result(value, has, k, update(Candle{0, 0.0, bars.high[k], bars.low[k], 0.0, 0.0}));
    };
    // Steps one candle at a time until the ring is full; i is then the first run index whose
    // window is complete.
    std::size_t i = warm_up(
        count, [&] { return window_.full(); }, step);
    if (i == count) return;
    const std::size_t n = window_.length();
    const std::size_t from = i;
    // The ring's entries 1 to n − 1 are copied in ahead of the run, leaving out window_[0], which
    // drops out of the window once the run's first candle arrives; the return value counts the
    // windows computed this way.
    const std::size_t joined = joined_window_midpoints(
        n, bars.high + i, bars.low + i, count - i, value + i, [&](double* highs, double* lows) {
            for (std::size_t k = 1; k < n; ++k) {
                highs[k - 1] = window_[k].high;
                lows[k - 1] = window_[k].low;
            }
        });
    i += joined;
    // Should the joining fail, the same windows one candle at a time.
    for (; i < count && i - from + 1 < n; ++i) step(i);
    // If the joined pass ran, nothing from index from onward went through update, so the ring is
    // fed from there; otherwise the stepped candles are already in the ring.
    const std::size_t unpushed = joined != 0 ? from : i;
    // From i on, every window lies wholly inside the run, so highs and lows are read straight from
    // bars.
    if (i < count) window_midpoints(bars.high, bars.low, n, i, count, value + i);
    for (std::size_t k = from; k < count; ++k) has[k] = 1;
    const std::size_t pushed = count - unpushed;
    // Only the last n candles can stay in the ring. For example, with n = 3 and 10 candles to
    // feed, 7 are skipped and the last 3 are pushed.
    const std::size_t kept = pushed < n ? pushed : n;
    window_.skip(pushed - kept);
    for (std::size_t k = count - kept; k < count; ++k) window_.push({bars.high[k], bars.low[k]});
}

IndicatorRow mid_price_row() {
    return make_row<MidPrice, InputKind::Candle, ParamKind::Usize>(
               "MidPrice", {14}, "midpoint of the highest high and lowest low of the last n candles")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
