// Sortino ratio of the last n returns: mean excess over a target T divided by the downside
// deviation √(Σ over x < T of (x − T)²/n); 0 when that deviation is 0.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/statistics/cores/resummed_sum.hpp"

namespace plenko {

// Keeps the last n values in a ResummedSum and, once it is full, rescans the whole window on every
// update to rebuild the squared shortfall below target_, then divides the mean's excess over the
// target by the resulting deviation. Only create builds one; it rejects periods below 2 as well as
// whatever check_period rejects. Until n values have been pushed, update returns nothing.
class SortinoRatio {
public:
    static Expected<SortinoRatio, IndicatorError> create(std::size_t period, double target);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return sums_.length(); }

private:
    explicit SortinoRatio(std::size_t n, double target);
    ResummedSum sums_;
    double target_;
};

SortinoRatio::SortinoRatio(std::size_t n, double target) : sums_(n), target_(target) {}

Expected<SortinoRatio, IndicatorError> SortinoRatio::create(std::size_t period, double target) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("sortino ratio needs period >= 2"));
    return SortinoRatio(period, target);
}

std::optional<double> SortinoRatio::update(double close) {
    sums_.push(close);
    if (!sums_.full()) return std::nullopt;
    double shortfall = 0.0;
    // Only values strictly below the target add to the shortfall, so a value equal to T counts as
    // no shortfall at all.
    sums_.window().for_each([&](double x) {
        if (x < target_) {
            const double d = x - target_;
            shortfall = shortfall + d * d;
        }
    });
    // The shortfall is divided by the full n, not by the number of shortfalls. With n = 4, T = 0
    // and values 1, −2, 3, −1, the shortfall is 4 + 1 = 5, the downside is √(5/4) ≈ 1.118, and the
    // ratio is 0.25 / 1.118 ≈ 0.224.
    const double downside = std::sqrt(shortfall / static_cast<double>(sums_.length()));
    // A window with no value below T returns 0 here, even when its mean lies above T.
    if (downside == 0.0) return 0.0;
    return (sums_.mean() - target_) / downside;
}

IndicatorRow sortino_ratio_row() {
    return make_row<SortinoRatio, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "SortinoRatio", {20, 0.0},
        "(mean - T) / downside deviation below T of the last n returns")
        .with_params({window_param("period", "n").at_least(2), number_param("target", "T")})
        .with_warmup("n");
}

}  // namespace plenko
