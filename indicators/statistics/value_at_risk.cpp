// Historical value at risk of the last n returns at confidence c: the loss at the (1 − c)
// quantile, never below 0.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Holds the last n returns in a SortedWindow and, once it is full, interpolates linearly between
// the two sorted values around a rank fixed at construction from n and the confidence. It reports
// the negated quantile, clamped at 0. Only create builds one. It rejects periods below 2 and any
// confidence that is not finite or not strictly between 0 and 1.
class ValueAtRisk {
public:
    static Expected<ValueAtRisk, IndicatorError> create(std::size_t period, double confidence);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit ValueAtRisk(std::size_t n, double confidence);
    SortedWindow window_;
    double rank_;  // (n − 1)(1 − c), the interpolated rank of the quantile
};

ValueAtRisk::ValueAtRisk(std::size_t n, double confidence)
    : window_(n), rank_((static_cast<double>(n) - 1.0) * (1.0 - confidence)) {}

Expected<ValueAtRisk, IndicatorError> ValueAtRisk::create(std::size_t period, double confidence) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("value-at-risk needs period >= 2"));
    if (!std::isfinite(confidence) || !(confidence > 0.0 && confidence < 1.0)) {
        return unexpected(IndicatorError::invalid_period("confidence must lie strictly between 0 and 1"));
    }
    return ValueAtRisk(period, confidence);
}

std::optional<double> ValueAtRisk::update(double close) {
    window_.update(close);
    if (!window_.full()) return std::nullopt;
    const auto s = window_.sorted();
    // The rank lies in [0, n − 1] by construction; clamped in floating point
    // anyway before it becomes an index.
    const double top = static_cast<double>(s.size() - 1);
    double lo = std::floor(rank_);
    double hi = std::ceil(rank_);
    if (!(lo > 0.0)) lo = 0.0;
    if (!(hi > 0.0)) hi = 0.0;
    if (lo > top) lo = top;
    if (hi > top) hi = top;
    const auto i = static_cast<std::size_t>(lo);
    const auto j = static_cast<std::size_t>(hi);
    // For rank 0.95, i = 0 and j = 1. With the two smallest returns −0.05 and −0.03, q = −0.05 +
    // 0.02 × 0.95 = −0.031, and the reported loss is 0.031.
    const double q = i == j ? s[i] : s[i] + (s[j] - s[i]) * (rank_ - lo);
    const double loss = -q;
    // A quantile at or above 0 means no loss at that level, so 0 is returned.
    return loss > 0.0 ? loss : 0.0;
}

IndicatorRow value_at_risk_row() {
    return make_row<ValueAtRisk, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "ValueAtRisk", {20, 0.95},
        "historical value at risk of the last n returns at confidence c, at least 0")
        .with_params({window_param("period", "n").at_least(2), number_param("confidence", "c").above(0).below(1)})
        .with_warmup("n");
}

}  // namespace plenko
