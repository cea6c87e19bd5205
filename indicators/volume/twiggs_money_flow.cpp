// TwiggsMoneyFlow: smoothed ad / smoothed volume, ad the candle's position in
// its true range (from the previous close) times the volume,
// (2·close − th − tl) · volume / (th − tl), 0 without true range. Each
// component is seeded with the mean of its first n values, then moves as
// s + (x − s) / n; the value is 0 while the smoothed volume is exactly 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

namespace {

// Wilder's smoothing written as s + (x − s) / n, which rounds differently
// from (x + (n − 1)·s) / n.
class IncrementalWilder {
public:
    explicit IncrementalWilder(std::size_t n) : n_(n), nf_(static_cast<double>(n)) {}

    void update(double x) {
        if (count_ < n_) {
            sum_ = sum_ + x;
            if (++count_ == n_) value_ = sum_ / nf_;
            return;
        }
        value_ = value_ + (x - value_) / nf_;
    }
    bool ready() const { return count_ == n_; }
    double value() const { return value_; }

private:
    std::size_t n_;
    double nf_;
    std::size_t count_ = 0;
    double sum_ = 0.0;
    double value_ = 0.0;
};

}  // namespace

class TwiggsMoneyFlow {
public:
    static Expected<TwiggsMoneyFlow, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return TwiggsMoneyFlow(period);
    }

    std::optional<double> update(const Candle& c) {
        if (!has_previous_) {
            previous_close_ = c.close;
            has_previous_ = true;
            return std::nullopt;
        }
        const double th = max_keeping_numbers(c.high, previous_close_);
        const double tl = min_keeping_numbers(c.low, previous_close_);
        const double range = th - tl;
        const double ad = range > 0.0 ? (2.0 * c.close - th - tl) * c.volume / range : 0.0;
        previous_close_ = c.close;
        ad_.update(ad);
        volume_.update(c.volume);
        if (!volume_.ready()) return std::nullopt;
        if (volume_.value() == 0.0) return 0.0;
        return ad_.value() / volume_.value();
    }
    std::size_t warmup_period() const { return sat_add(period_, 1); }

private:
    explicit TwiggsMoneyFlow(std::size_t n) : ad_(n), volume_(n), period_(n) {}

    IncrementalWilder ad_;
    IncrementalWilder volume_;
    std::size_t period_;
    double previous_close_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow twiggs_money_flow_row() {
    return make_row<TwiggsMoneyFlow, InputKind::Candle, ParamKind::Usize>(
        "TwiggsMoneyFlow", {21},
        "Wilder-smoothed (2*close - true high - true low)*volume/true range over smoothed volume")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1")
        .reads_volume();
}

}  // namespace plenko
