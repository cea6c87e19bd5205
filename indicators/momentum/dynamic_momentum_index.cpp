// DynamicMomentumIndex: an RSI over a length that shortens as volatility rises: L = n/(σ/a) rounded and clamped
// to [5, 30], σ the population standard deviation of the last 5 closes and a the mean of the last 10 σ;
// 100·U/(U + D) over the last L close-to-close changes; 50 when both are 0.
//
// n/(σ/a) is clamped in floating point (σ = 0 gives +∞, hence 30) and then
// rounded half away from zero. When a ≤ 0, which happens exactly when all ten
// σ are 0, σ/a counts as 1. The up and down sums are taken afresh each bar,
// oldest change first. The first value comes at bar 31, when 30 changes are
// held whatever L is.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

class DynamicMomentumIndex {
public:
    static Expected<DynamicMomentumIndex, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return DynamicMomentumIndex(period);
    }

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return kLongest + 1; }

private:
    static constexpr std::size_t kDeviationLength = 5;
    static constexpr std::size_t kAverageLength = 10;
    static constexpr std::size_t kShortest = 5;
    static constexpr std::size_t kLongest = 30;

    explicit DynamicMomentumIndex(std::size_t n)
        : n_(static_cast<double>(n)), closes_(kDeviationLength), sigmas_(kAverageLength), changes_(kLongest) {}

    std::size_t dynamic_length(double sigma, double average) const;

    double n_;
    ShiftedMoments<2> closes_;  // the last 5 closes
    WindowSum sigmas_;      // the last 10 σ (exactly 0 when all are 0)
    RingWindow<double> changes_;
    double previous_ = 0.0;
    bool has_previous_ = false;
};

std::size_t DynamicMomentumIndex::dynamic_length(double sigma, double average) const {
    const double ratio = average <= 0.0 ? 1.0 : sigma / average;
    double length = n_ / ratio;
    if (!(length < static_cast<double>(kLongest))) length = static_cast<double>(kLongest);
    if (length < static_cast<double>(kShortest)) length = static_cast<double>(kShortest);
    return static_cast<std::size_t>(std::round(length));
}

std::optional<double> DynamicMomentumIndex::update(double close) {
    if (has_previous_) changes_.push(close - previous_);
    previous_ = close;
    has_previous_ = true;
    closes_.push(close);
    if (!closes_.full()) return std::nullopt;
    const double sigma = closes_.std_dev();
    const Maybe average = sigmas_.update(sigma);
    if (!average.has || !changes_.full()) return std::nullopt;

    const std::size_t length = dynamic_length(sigma, average.value);
    double up = 0.0;
    double down = 0.0;
    // Adding +0 for the changes of the other side leaves a sum's bits as they
    // are (neither sum is ever −0), and keeps the loop free of branches.
    for (std::size_t i = kLongest - length; i < kLongest; ++i) {
        const double change = changes_[i];
        up = up + (change > 0.0 ? change : 0.0);
        down = down + (change < 0.0 ? -change : 0.0);
    }
    const double total = up + down;
    if (total == 0.0) return 50.0;
    return 100.0 * up / total;
}

IndicatorRow dynamic_momentum_index_row() {
    return make_row<DynamicMomentumIndex, InputKind::Close, ParamKind::Usize>(
        "DynamicMomentumIndex", {14},
        "RSI over L = n/(σ5/mean of σ5 over 10) changes, clamped to [5, 30]; plain up/down sums, 50 when flat")
        .with_params({window_param("period", "n")})
        .with_warmup("31");
}

}  // namespace plenko
