// VarianceRatio: variance of the q-step changes of the spread close − reference over the q-fold
// variance of its one-step changes, within the last n bars; 1 when the one-step changes do not vary.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"
#include "indicators/pair/cores/spread_window.hpp"
#include "indicators/pair/cores/two_pass_moments.hpp"

namespace plenko {

class VarianceRatio {
public:
    // Both q and the period are validated before construction; q below 2 would compare the
    // one-step changes with themselves.
    static Expected<VarianceRatio, IndicatorError> create(std::size_t period, std::size_t q) {
        if (auto ok = pair::at_least(q, 2, "variance ratio needs q >= 2"); !ok) return unexpected(ok.error());
        // Checked addition turns an overflowing q + 2 into an empty result, which is rejected with
        // the same message.
        const auto least = checked_add(q, 2);
        if (!least || period < *least) {
            return unexpected(IndicatorError::invalid_period("variance ratio needs period >= q + 2"));
        }
        if (period > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
        return VarianceRatio(period, q);
    }

    std::optional<double> update(double close, double reference) {
        if (!spread_.push(close, reference)) return std::nullopt;
        const double* s = spread_.values();
        // A window of n spreads has n − 1 one-step changes, indexed 0 … n − 2 through d.
        const std::size_t changes = spread_.length() - 1;
        auto d = [&](std::size_t i) { return s[i + 1] - s[i]; };
        const double m = pair::sequence_mean(changes, d);
        double squares = 0.0;
        for (std::size_t i = 0; i < changes; ++i) {
            const double e = d(i) - m;
            squares = squares + e * e;
        }
        // The population variance of the one-step changes is the denominator's base.
        const double a = squares / static_cast<double>(changes);
        // A flat or NaN one-step variance returns 1 instead of dividing by it.
        if (!(a > 0.0)) return 1.0;
        const double qf = static_cast<double>(q_);
        // Each q-step change is a sum of q one-step changes, so its deviations are measured from q
        // times their mean, not from the mean of the sums themselves.
        const double centre = qf * m;
        // q-step sums that fit into n − 1 changes: (n − 1) − q + 1 = n − q; with n = 60 and q = 5
        // that is 55, and period ≥ q + 2 keeps it at least 2.
        const std::size_t sums = spread_.length() - q_;
        double spread = 0.0;
        for (std::size_t j = 0; j < sums; ++j) {
            double b = 0.0;
            // The sum of d over i = j … j + q − 1 equals s[j + q] − s[j].
            for (std::size_t i = j; i < j + q_; ++i) b = b + d(i);
            const double e = b - centre;
            spread = spread + e * e;
        }
        const double w = spread / static_cast<double>(sums);
        // The ratio is near 1 when the q-step variance is q times the one-step variance.
        return w / (a * qf);
    }

    std::size_t warmup_period() const { return spread_.length(); }

private:
    VarianceRatio(std::size_t n, std::size_t q) : spread_(n), q_(q) {}
    pair::SpreadWindow spread_;
    std::size_t q_;
};

IndicatorRow variance_ratio_row() {
    // The period and q rules here are descriptive text; create is where period ≥ q + 2 is actually
    // enforced.
    return make_row<VarianceRatio, InputKind::Pair, ParamKind::Usize, ParamKind::Usize>(
               "VarianceRatio", {60, 5},
               "variance of the q-step changes over q times that of the one-step changes of close − reference, n bars; "
               "1 when flat")
        .with_params({window_param("period", "n").at_least(4).with_rule("at least q + 2"),
                      window_param("q", "q").at_least(2).with_rule("at most period − 2")})
        .with_warmup("n");
}

}  // namespace plenko
