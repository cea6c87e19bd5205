// DemandIndex: buying against selling pressure. With P = (high + low +
// 2·close)/4, pc = (P − previous P)/min(P, previous P) and
// x = min(|pc|·3·P / average two-bar range, 88), the relative volume
// rv = volume / average volume is the pressure on the side of the move and
// rv / exp(x) on the other. Each pressure runs through a mean-seeded EMA of
// length n (the raw pressure stands in until it is seeded; only finite
// pressures are fed); the value is (1 − S/B)·100 when B > S,
// −(1 − B/S)·100 when B < S, else 0. A bar with a zero price, average range
// or average volume repeats the previous value (0 at first). Averages over
// the last n volumes and two-bar ranges; whether they are 0 is told by
// exact counts of non-zero terms.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volume/cores/counted_window_sum.hpp"

namespace plenko {

class DemandIndex {
public:
    static Expected<DemandIndex, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return DemandIndex(period);
    }

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return sat_add(ranges_.length(), 1); }

private:
    explicit DemandIndex(std::size_t n) : volumes_(n), ranges_(n), buying_(n), selling_(n) {}

    double pressure_balance(double price, double previous_price, double volume);

    CountedWindowSum volumes_;  // from the first candle
    CountedWindowSum ranges_;   // from the second candle
    ExponentialAverage buying_;
    ExponentialAverage selling_;
    double previous_high_ = 0.0;
    double previous_low_ = 0.0;
    double previous_price_ = 0.0;
    bool has_previous_ = false;
    double value_ = 0.0;  // repeated on a degenerate bar
};

namespace {

constexpr double kExponentCap = 88.0;

double demand_price(const Candle& c) { return (c.high + c.low + 2.0 * c.close) / 4.0; }

}  // namespace

std::optional<double> DemandIndex::update(const Candle& c) {
    const double price = demand_price(c);
    volumes_.push(c.volume);
    if (!has_previous_) {
        previous_high_ = c.high;
        previous_low_ = c.low;
        previous_price_ = price;
        has_previous_ = true;
        return std::nullopt;
    }
    ranges_.push(max_keeping_numbers(c.high, previous_high_) - min_keeping_numbers(c.low, previous_low_));
    const double previous_price = previous_price_;
    previous_high_ = c.high;
    previous_low_ = c.low;
    previous_price_ = price;
    if (!ranges_.full()) return std::nullopt;
    if (price == 0.0 || previous_price == 0.0 || ranges_.all_zero() || volumes_.all_zero()) return value_;
    value_ = pressure_balance(price, previous_price, c.volume);
    return value_;
}

double DemandIndex::pressure_balance(double price, double previous_price, double volume) {
    const double pc = (price - previous_price) / min_keeping_numbers(price, previous_price);
    double x = std::fabs(pc) * 3.0 * price / ranges_.mean();
    if (x > kExponentCap) x = kExponentCap;
    const double rv = volume / volumes_.mean();
    const double damped = rv / std::exp(x);
    const double buy = pc > 0.0 ? rv : damped;
    const double sell = pc > 0.0 ? damped : rv;
    if (std::isfinite(buy)) buying_.update(buy);
    if (std::isfinite(sell)) selling_.update(sell);
    const double b = buying_.ready() ? buying_.value() : buy;
    const double s = selling_.ready() ? selling_.value() : sell;
    // (1 − S/B)·100 when B > S and −(1 − B/S)·100 when B < S are one
    // magnitude of the smaller over the larger; selecting instead of
    // branching on which side is larger (data: a branch mispredicts).
    // 0 − magnitude gives +0, not −0, when the ratio rounds to 1.
    const double lo = b < s ? b : s;
    const double hi = b < s ? s : b;
    const double magnitude = (1.0 - lo / hi) * 100.0;
    return b > s ? magnitude : (b < s ? 0.0 - magnitude : 0.0);
}

IndicatorRow demand_index_row() {
    return make_row<DemandIndex, InputKind::Candle, ParamKind::Usize>(
        "DemandIndex", {19},
        "buying vs selling pressure: EMAs of relative volume, damped by exp(3|dP/P|*P/avg range) on the "
        "losing side")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1")
        .reads_volume();
}

}  // namespace plenko
