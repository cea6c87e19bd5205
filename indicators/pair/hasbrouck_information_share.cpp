// HasbrouckInformationShare: the close's share of price discovery from an error-correction fit of
// both one-bar changes on (1, z_(t−1), Δx_(t−1), Δy_(t−1)), z = close − reference, over the last n
// records: the midpoint of the upper and lower Hasbrouck bounds; 0.5 when undetermined.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/least_squares.hpp"
#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

class HasbrouckInformationShare {
public:
    static Expected<HasbrouckInformationShare, IndicatorError> create(std::size_t period) {
        // A period below 6 is rejected with the check's error, and no indicator is built.
        if (auto ok = pair::at_least(period, 6, "information share needs period >= 6"); !ok) {
            return unexpected(ok.error());
        }
        return HasbrouckInformationShare(period);
    }

    std::optional<double> update(double x, double y) {
        // The first pair only stores levels and the second stores the first changes. Only from the
        // third pair is there a change with a lagged spread and lagged changes behind it. So
        // record 1 is (Δx₃, Δy₃; z₂, Δx₂, Δy₂).
        ++accepted_;
        if (accepted_ >= 3) {
            // The record is pushed before pdx_, pdy_ and pz_ are overwritten, so its lagged fields
            // still describe the previous bar. Swapping these blocks would pair each change with
            // itself.
            records_.push(Record{x - px_, y - py_, pz_, pdx_, pdy_});
        }
        if (accepted_ >= 2) {
            pdx_ = x - px_;
            pdy_ = y - py_;
        }
        pz_ = x - y;
        px_ = x;
        py_ = y;
        // No value is returned until n records exist, which first happens on pair n + 2.
        if (!records_.full()) return std::nullopt;
        return share();
    }

    // n records plus the two pairs that yield no record, added through sat_add.
    std::size_t warmup_period() const { return sat_add(records_.length(), 2); }

private:
    struct Record {
        double dx;
        double dy;
        double z1;   // z_(t−1)
        double dx1;  // Δx_(t−1)
        double dy1;  // Δy_(t−1)
    };

    explicit HasbrouckInformationShare(std::size_t n) : records_(n), fit_(4) {}

    // Column 1 is the spread's error-correction term, and share() reads it from both coefficient
    // vectors as a1 and a2.
    static std::array<double, 4> regressors(const Record& r) { return {1.0, r.z1, r.dx1, r.dy1}; }

    double share() {
        constexpr double undetermined = 0.5;
        // fit_ is reused for both regressions, so the sums of the previous call and of the x fit
        // must be cleared first.
        fit_.clear();
        records_.for_each([&](const Record& r) { fit_.add(regressors(r).data(), r.dx); });
        std::array<double, 4> bx{};
        // A failed solve gives 0.5, as do every other degenerate case below.
        if (!fit_.solve(bx.data())) return undetermined;
        // The same regressors: only the right-hand side changes.
        fit_.clear();
        records_.for_each([&](const Record& r) { fit_.add(regressors(r).data(), r.dy); });
        std::array<double, 4> by{};
        if (!fit_.solve(by.data())) return undetermined;
        // These sums build the residual covariance of the two equations, each residual taken
        // against its own fit.
        double s11 = 0.0;
        double s22 = 0.0;
        double s12 = 0.0;
        records_.for_each([&](const Record& r) {
            const auto x = regressors(r);
            const double e1 = r.dx - LeastSquares::fitted(x.data(), bx.data(), 4);
            const double e2 = r.dy - LeastSquares::fitted(x.data(), by.data(), 4);
            s11 = s11 + e1 * e1;
            s22 = s22 + e2 * e2;
            s12 = s12 + e1 * e2;
        });
        // The sums are divided by the record count n, not by n minus the four coefficients.
        const double count = static_cast<double>(records_.length());
        const double var1 = s11 / count;
        const double var2 = s22 / count;
        const double cov12 = s12 / count;
        // The negated test also sends NaN variances to 0.5.
        if (!(var1 > 0.0) || !(var2 > 0.0)) return undetermined;
        const double a1 = bx[1];
        const double a2 = by[1];
        // t must be positive, because both bounds divide by it.
        const double t = a1 * a1 * var2 + a2 * a2 * var1 - 2.0 * a1 * a2 * cov12;
        if (!(t > 0.0)) return undetermined;
        const double sd1 = std::sqrt(var1);
        const double sd2 = std::sqrt(var2);
        const double up = a2 * sd1 - a1 * cov12 / sd1;
        const double low = a2 * cov12 / sd2 - a1 * sd2;
        // With a1 = −0.5, a2 = 0, var1 = var2 = 1 and cov = 0: t = 0.25, up = 0 and low = 0.5.
        // That gives upper 0 and lower 0, so the share is 0. With a1 = 0 and a2 = 0.5 the share is
        // 1.
        double upper = up * up / t;
        double lower = 1.0 - low * low / t;
        // upper is a square over a positive t and so is never negative; it only needs capping at
        // 1. lower is clamped into [0, 1].
        if (upper > 1.0) upper = 1.0;
        if (lower > 1.0) lower = 1.0;
        if (lower < 0.0) lower = 0.0;
        const double mid = safe_midpoint(upper, lower);
        return std::isfinite(mid) ? mid : undetermined;
    }

    RingWindow<Record> records_;
    LeastSquares fit_;
    std::size_t accepted_ = 0;
    double px_ = 0.0;
    double py_ = 0.0;
    double pz_ = 0.0;
    double pdx_ = 0.0;
    double pdy_ = 0.0;
};

// The default period is 100, and the first value appears on pair n + 2.
IndicatorRow hasbrouck_information_share_row() {
    return make_row<HasbrouckInformationShare, InputKind::Pair, ParamKind::Usize>(
               "HasbrouckInformationShare", {100},
               "midpoint of the Hasbrouck bounds on the close's share of price discovery over n error-correction "
               "records")
        .with_params({window_param("period", "n").at_least(6)})
        .with_warmup("n + 2");
}

}  // namespace plenko
