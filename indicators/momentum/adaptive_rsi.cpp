// AdaptiveRsi: an RSI whose average gain and loss move by an adaptive constant, avg ← avg + sc·(v − avg),
// sc = (ER·(2/3 − 2/31) + 2/31)² from the efficiency ratio over the last n changes; 100·G/(G + L), 50 when 0.
//
// The averages are seeded with the plain means of the first n gains and
// losses (first value at bar n + 1) and adapt from the next bar on.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/adaptive_constant.hpp"

namespace plenko {

class AdaptiveRsi {
public:
    static Expected<AdaptiveRsi, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return AdaptiveRsi(period);
    }

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return closes_.length(); }

private:
    explicit AdaptiveRsi(std::size_t n) : closes_(n + 1), nf_(static_cast<double>(n)) {}

    double value() const {
        const double total = gain_ + loss_;
        if (total == 0.0) return 50.0;
        return 100.0 * gain_ / total;
    }

    RingWindow<double> closes_;  // n + 1 closes: the last n changes
    double nf_;
    double gain_ = 0.0;  // the gain sum while seeding, then the average
    double loss_ = 0.0;
    bool seeded_ = false;
};

std::optional<double> AdaptiveRsi::update(double close) {
    const bool had_previous = !closes_.empty();
    const double previous = had_previous ? closes_.newest() : 0.0;
    closes_.push(close);
    if (!had_previous) return std::nullopt;
    const double change = close - previous;
    const double gain = change > 0.0 ? change : 0.0;
    const double loss = -change > 0.0 ? -change : 0.0;
    if (!seeded_) {
        gain_ = gain_ + gain;
        loss_ = loss_ + loss;
        if (!closes_.full()) return std::nullopt;
        gain_ = gain_ / nf_;
        loss_ = loss_ / nf_;
        seeded_ = true;
        return value();
    }
    const double sc = adaptive_constant(closes_);
    gain_ = gain_ + sc * (gain - gain_);
    loss_ = loss_ + sc * (loss - loss_);
    return value();
}

IndicatorRow adaptive_rsi_row() {
    return make_row<AdaptiveRsi, InputKind::Close, ParamKind::Usize>(
        "AdaptiveRsi", {14},
        "RSI whose average gain and loss adapt by sc = (ER·(2/3 − 2/31) + 2/31)², ER the efficiency over n changes")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
