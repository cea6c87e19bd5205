// Expected shortfall of the last n returns at confidence c: minus the mean of the h = ⌊n(1 − c)⌋
// (at least 1; a product within rounding of an integer counts as it) smallest returns, never below 0.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ConditionalValueAtRisk {
public:
    static Expected<ConditionalValueAtRisk, IndicatorError> create(std::size_t period, double confidence);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit ConditionalValueAtRisk(std::size_t n, double confidence);
    SortedWindow window_;
    std::size_t tail_count_;
};

namespace {

// h = ⌊n(1 − c)⌋, at least 1 and at most n. n(1 − c) is computed in
// floating point, where 20 × (1 − 0.9) is 1.9999999999999996: a product within
// 1e-9·max(1, product) of an integer is taken as that integer, so a tail the
// user means as 2 returns holds 2.
std::size_t tail_count(std::size_t n, double confidence) {
    const double product = static_cast<double>(n) * (1.0 - confidence);
    const double nearest = std::nearbyint(product);
    const double tolerance = 1e-9 * (product > 1.0 ? product : 1.0);
    const double count = std::fabs(product - nearest) <= tolerance ? nearest : std::floor(product);
    const std::size_t h = clamp_to_count(count);
    if (h == 0) return 1;
    return h > n ? n : h;
}

}  // namespace

ConditionalValueAtRisk::ConditionalValueAtRisk(std::size_t n, double confidence)
    : window_(n), tail_count_(tail_count(n, confidence)) {}

Expected<ConditionalValueAtRisk, IndicatorError> ConditionalValueAtRisk::create(std::size_t period,
                                                                                double confidence) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("conditional value-at-risk needs period >= 2"));
    if (!std::isfinite(confidence) || !(confidence > 0.0 && confidence < 1.0)) {
        return unexpected(IndicatorError::invalid_period("confidence must lie strictly between 0 and 1"));
    }
    return ConditionalValueAtRisk(period, confidence);
}

std::optional<double> ConditionalValueAtRisk::update(double close) {
    window_.update(close);
    if (!window_.full()) return std::nullopt;
    const auto s = window_.sorted();
    double sum = 0.0;
    for (std::size_t i = 0; i < tail_count_; ++i) sum = sum + s[i];
    const double loss = -(sum / static_cast<double>(tail_count_));
    return loss > 0.0 ? loss : 0.0;
}

IndicatorRow conditional_value_at_risk_row() {
    return make_row<ConditionalValueAtRisk, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "ConditionalValueAtRisk", {20, 0.95},
        "minus the mean of the worst n(1 - c) of the last n returns, at least 0")
        .with_params({window_param("period", "n").at_least(2), number_param("confidence", "c").above(0).below(1)})
        .with_warmup("n");
}

}  // namespace plenko
