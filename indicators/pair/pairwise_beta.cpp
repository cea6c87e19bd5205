// PairwiseBeta: beta of the close's log returns on the reference's over the last n returns;
// bars with a non-positive price are skipped.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/co_moments.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

class PairwiseBeta {
public:
    static Expected<PairwiseBeta, IndicatorError> create(std::size_t period) {
        if (auto ok = pair::at_least(period, 2, "pairwise beta needs period >= 2"); !ok) return unexpected(ok.error());
        return PairwiseBeta(period);
    }

    std::optional<double> update(double close, double reference) {
        // A bar with a price that is not positive, or is NaN, is dropped whole. Because
        // previous_x_ and previous_y_ are left alone, the next return spans the gap.
        if (!(close > 0.0) || !(reference > 0.0)) return std::nullopt;
        const bool first = !has_previous_;
        // On the first accepted bar the previous prices are the 1.0 placeholders. Those returns
        // are computed but thrown away at the check below.
        const double rx = std::log(close / previous_x_);
        const double ry = std::log(reference / previous_y_);
        previous_x_ = close;
        previous_y_ = reference;
        has_previous_ = true;
        if (first) return std::nullopt;
        // For example, close 100 → 110 with reference 50 → 55 pushes rx = ry = ln 1.1.
        moments_.push(rx, ry);
        // n returns need n + 1 accepted bars.
        if (!moments_.full()) return std::nullopt;
        return moments_.beta();
    }

    // n returns plus the bar that only seeds the previous prices, added through sat_add.
    std::size_t warmup_period() const { return sat_add(moments_.length(), 1); }

private:
    explicit PairwiseBeta(std::size_t n) : moments_(n) {}
    CoMoments moments_;
    double previous_x_ = 1.0;
    double previous_y_ = 1.0;
    bool has_previous_ = false;
};

IndicatorRow pairwise_beta_row() {
    return make_row<PairwiseBeta, InputKind::Pair, ParamKind::Usize>(
               "PairwiseBeta", {20}, "beta of the close's log returns on the reference's over the last n returns")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n + 1");
}

}  // namespace plenko
