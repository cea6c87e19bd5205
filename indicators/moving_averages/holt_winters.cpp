// HoltWinters: Holt's additive linear-trend smoothing; yields the one-step
// forecast level + trend. The first close is only stored; the second sets
// level = x and trend = x − first.

#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Output starts on the second close and is the one-step forecast level + trend.
class HoltWinters {
public:
    static Expected<HoltWinters, IndicatorError> create(double alpha, double beta);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return 2; }

private:
    HoltWinters(double alpha, double beta) : alpha_(alpha), beta_(beta) {}

    double alpha_;
    double beta_;
    double first_ = 0.0;
    double level_ = 0.0;
    double trend_ = 0.0;
    // Picks the branch in update; it is set to 1 and then 2 and never goes past 2.
    std::size_t seen_ = 0;  // 0, 1, or 2 once running
};

Expected<HoltWinters, IndicatorError> HoltWinters::create(double alpha, double beta) {
    // Written as a negated range test so that a NaN alpha is rejected too, since every comparison
    // with NaN is false; beta is checked the same way below.
    if (!(alpha > 0.0 && alpha <= 1.0)) {
        return unexpected(IndicatorError::invalid_period("HoltWinters alpha must be in (0.0, 1.0]"));
    }
    if (!(beta > 0.0 && beta <= 1.0)) {
        return unexpected(IndicatorError::invalid_period("HoltWinters beta must be in (0.0, 1.0]"));
    }
    return HoltWinters(alpha, beta);
}

std::optional<double> HoltWinters::update(double close) {
    // The first close has nothing to form a trend with, so it is only stored and no value comes
    // out.
    if (seen_ == 0) {
        first_ = close;
        seen_ = 1;
        return std::nullopt;
    }
    if (seen_ == 1) {
        level_ = close;
        trend_ = close - first_;
        seen_ = 2;
        // For example, closes 10 then 12 give level 12, trend 2 and a forecast of 14.
        return level_ + trend_;
    }
    // The new level goes into a local because the trend step needs both it and the old level_;
    // writing level_ first would make that step see a change of zero.
    const double level = alpha_ * close + (1.0 - alpha_) * (level_ + trend_);
    trend_ = beta_ * (level - level_) + (1.0 - beta_) * trend_;
    level_ = level;
    return level_ + trend_;
}

IndicatorRow holt_winters_row() {
    return make_row<HoltWinters, InputKind::Close, ParamKind::F64, ParamKind::F64>(
        "HoltWinters", {0.2, 0.1},
        "Holt's additive trend smoothing; the one-step forecast level + trend")
        .with_params({number_param("alpha", "alpha").above(0).at_most(1),
                      number_param("beta", "beta").above(0).at_most(1)})
        .with_warmup("2");
}

}  // namespace plenko
