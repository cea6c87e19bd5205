// Stc: Schaff trend cycle, a twice-applied smoothed stochastic of the MACD line over c values, clamped to
// [0, 100].
//
// macd = EMA_fast − EMA_slow; k1 = 100·(macd − min)/(max − min) over the last
// c macd values (0 when max ≤ min); p1 ← p1 + f·(k1 − p1), starting at k1;
// k2 the same stochastic of the last c p1 values; p2 ← p2 + f·(k2 − p2),
// starting at k2; the value is p2 clamped to [0, 100].

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"
#include "indicators/momentum/cores/sliding_extremes.hpp"

namespace plenko {

namespace {

// The stochastic of a ring's newest value followed by the smoothing of it.
class SmoothedStochastic {
public:
    explicit SmoothedStochastic(std::size_t c) : values_(c) {}

    Maybe update(double x, double factor) {
        values_.push(x);
        if (!values_.full()) return {0.0, false};
        const double highest = values_.highest();
        const double lowest = values_.lowest();
        const double k = highest > lowest ? 100.0 * (x - lowest) / (highest - lowest) : 0.0;
        smoothed_ = started_ ? smoothed_ + factor * (k - smoothed_) : k;
        started_ = true;
        return {smoothed_, true};
    }

    std::size_t length() const { return values_.length(); }

private:
    SlidingExtremes values_;
    double smoothed_ = 0.0;
    bool started_ = false;
};

}  // namespace

class Stc {
public:
    static Expected<Stc, IndicatorError> create(std::size_t fast, std::size_t slow, std::size_t cycle, double factor) {
        if (auto ok = check_periods({fast, slow, cycle}); !ok) return unexpected(ok.error());
        if (fast >= slow) return unexpected(IndicatorError::invalid_period("STC fast period must be strictly less than slow"));
        if (!(factor > 0.0 && factor <= 1.0)) {
            return unexpected(IndicatorError::invalid_period("STC factor must be a finite value in (0, 1]"));
        }
        return Stc(fast, slow, cycle, factor);
    }

    std::optional<double> update(double close) {
        const Maybe f = maybe(fast_.update(close));
        const Maybe s = maybe(slow_.update(close));
        if (!f.has || !s.has) return std::nullopt;
        const Maybe p1 = first_.update(f.value - s.value, factor_);
        if (!p1.has) return std::nullopt;
        const Maybe p2 = second_.update(p1.value, factor_);
        if (!p2.has) return std::nullopt;
        if (p2.value < 0.0) return 0.0;
        if (p2.value > 100.0) return 100.0;
        return p2.value;
    }
    std::size_t warmup_period() const {
        return sat_sub(sat_add(slow_.length(), sat_mul(2, first_.length())), 2);
    }

private:
    Stc(std::size_t fast, std::size_t slow, std::size_t cycle, double factor)
        : fast_(fast), slow_(slow), first_(cycle), second_(cycle), factor_(factor) {}

    ExponentialAverage fast_;
    ExponentialAverage slow_;
    SmoothedStochastic first_;
    SmoothedStochastic second_;
    double factor_;
};

IndicatorRow stc_row() {
    return make_row<Stc, InputKind::Close, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize, ParamKind::F64>(
        "Stc", {23, 50, 10, 0.5},
        "Schaff trend cycle: smoothed stochastic (factor f) over c values of the smoothed stochastic of the MACD")
        .with_params({window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period"),
                      window_param("cycle", "c"),
                      number_param("factor", "factor").above(0).at_most(1)})
        .with_warmup("slow + 2c − 2");
}

}  // namespace plenko
