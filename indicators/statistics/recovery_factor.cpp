// Recovery factor over the whole history of a level series: the net growth
// since the first value, x/F − 1, over the largest drawdown fraction from the
// running peak seen so far; 0 while there has been no drawdown. A first value
// of 0 leaves the growth undefined, and nothing is ever produced.

#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class RecoveryFactor {
public:
    static Expected<RecoveryFactor, IndicatorError> create();
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return 1; }

private:
    RecoveryFactor() = default;
    bool started_ = false;
    double first_ = 0.0;
    double peak_ = 0.0;
    double largest_drawdown_ = 0.0;
};

Expected<RecoveryFactor, IndicatorError> RecoveryFactor::create() { return RecoveryFactor(); }

std::optional<double> RecoveryFactor::update(double close) {
    if (!started_) {
        started_ = true;
        first_ = close;
        peak_ = close;
    } else if (close > peak_) {
        peak_ = close;
    }
    if (peak_ > 0.0) {
        const double dd = (peak_ - close) / peak_;
        if (dd > largest_drawdown_) largest_drawdown_ = dd;
    }
    if (first_ == 0.0) return std::nullopt;
    if (largest_drawdown_ == 0.0) return 0.0;
    return (close / first_ - 1.0) / largest_drawdown_;
}

IndicatorRow recovery_factor_row() {
    return make_row<RecoveryFactor, InputKind::Close>(
        "RecoveryFactor", {},
        "growth since the first close over the largest drawdown since then")
        .with_warmup("1");
}

}  // namespace plenko
