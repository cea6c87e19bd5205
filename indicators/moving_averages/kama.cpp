// Kama: Kaufman's adaptive moving average. Over a ring of the last n + 1
// closes, the efficiency ratio ER = |x − x_old| / Σ|x_k − x_(k−1)| (0 when
// the path length is 0) sets the smoothing constant
// sc = (ER·(fastSC − slowSC) + slowSC)², SC = 2 / (period + 1), and the value
// moves by sc·(x − prev). The first value starts from x_old, the close n bars
// back.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Kama {
public:
    static Expected<Kama, IndicatorError> create(std::size_t period, std::size_t fast, std::size_t slow);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    Kama(std::size_t n, std::size_t fast, std::size_t slow);

    RingWindow<double> window_;  // n + 1 closes
    double slow_sc_;
    double sc_span_;  // fastSC − slowSC
    double value_ = 0.0;
    bool has_value_ = false;
};

namespace {
double smoothing_constant(std::size_t period) { return 2.0 / (static_cast<double>(period) + 1.0); }
}  // namespace

Kama::Kama(std::size_t n, std::size_t fast, std::size_t slow)
    : window_(n + 1),
      slow_sc_(smoothing_constant(slow)),
      sc_span_(smoothing_constant(fast) - smoothing_constant(slow)) {}

Expected<Kama, IndicatorError> Kama::create(std::size_t period, std::size_t fast, std::size_t slow) {
    if (period == 0 || fast == 0 || slow == 0) return unexpected(IndicatorError::zero_period());
    if (!(fast < slow)) {
        return unexpected(IndicatorError::invalid_period("KAMA fast period must be strictly less than slow"));
    }
    // The window holds period + 1 closes, so the window-length bound applies
    // to it; fast and slow only set constants and take any size.
    if (period > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    return Kama(period, fast, slow);
}

std::optional<double> Kama::update(double close) {
    window_.push(close);
    if (!window_.full()) return std::nullopt;
    const double oldest = window_.oldest();
    const double change = std::fabs(close - oldest);
    double path = 0.0;
    double before = oldest;
    bool first = true;
    window_.for_each([&](double x) {
        if (first) {
            first = false;
            return;
        }
        path = path + std::fabs(x - before);
        before = x;
    });
    const double er = path == 0.0 ? 0.0 : change / path;
    const double t = er * sc_span_ + slow_sc_;
    const double sc = t * t;
    const double prev = has_value_ ? value_ : oldest;
    value_ = prev + sc * (close - prev);
    has_value_ = true;
    return value_;
}

IndicatorRow kama_row() {
    return make_row<Kama, InputKind::Close, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
        "Kama", {10, 2, 30},
        "Kaufman's adaptive average: efficiency ratio over n bars between fast and slow EMA constants")
        .with_params({window_param("period", "n"),
                      count_param("fast period", "fast").with_rule("below slow period"),
                      count_param("slow period", "slow").at_least(2).with_rule("above fast period")})
        .with_warmup("n + 1");
}

}  // namespace plenko
