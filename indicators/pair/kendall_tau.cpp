// KendallTau: Kendall's tau-b of the close and the reference over the last n pairs,
// (C − D)/√((N − Ty)·(N − Tx)) from concordant, discordant and tied pairs counted
// incrementally; 0 when a side is all ties.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

class KendallTau {
public:
    static Expected<KendallTau, IndicatorError> create(std::size_t period) {
        if (auto ok = pair::at_least(period, 2, "Kendall tau needs period >= 2"); !ok) return unexpected(ok.error());
        return KendallTau(period);
    }

    std::optional<double> update(double close, double reference) {
        // size is taken before the push, so it counts only points already held.
        const std::size_t size = window_.size();
        std::size_t first = 0;
        // When the ring is full, the push below evicts window_[0]. So its pairs are taken out
        // first, and the new point skips it.
        if (window_.full()) {
            // The oldest point leaves: its comparisons with the others are taken back.
            const Point& old = window_[0];
            for (std::size_t i = 1; i < size; ++i) count(old, window_[i], -1);
            first = 1;
        }
        const Point p{close, reference};
        // Each new point is compared once with each point that stays. Once the window is full, the
        // counts cover all n(n − 1)/2 pairs exactly once.
        for (std::size_t i = first; i < size; ++i) count(p, window_[i], +1);
        window_.push(p);
        if (!window_.full()) return std::nullopt;
        const std::int64_t all = pairs_;
        // Take x = (1, 2, 2) and y = (1, 2, 3). There are 2 concordant pairs and one pair tied in
        // x. So N = 3, Tx = 1 and Ty = 0, which gives τ = 2/√(3·2) ≈ 0.816.
        const double denominator = static_cast<double>(all - tied_y_) * static_cast<double>(all - tied_x_);
        if (denominator == 0.0) return 0.0;
        const double tau = static_cast<double>(concordant_ - discordant_) / std::sqrt(denominator);
        // The clamps keep rounding from pushing τ past ±1.
        if (tau > 1.0) return 1.0;
        if (tau < -1.0) return -1.0;
        return tau;
    }

    std::size_t warmup_period() const { return window_.length(); }

private:
    struct Point {
        double x;
        double y;
    };

    // N is worked out in 64-bit integers from n.
    explicit KendallTau(std::size_t n)
        : window_(n), pairs_(static_cast<std::int64_t>(n) * (static_cast<std::int64_t>(n) - 1) / 2) {}

    // A NaN difference fails both comparisons and so counts as a tie.
    static int sign(double d) { return (d > 0.0) - (d < 0.0); }

    void count(const Point& a, const Point& b, std::int64_t step) {
        const int sx = sign(a.x - b.x);
        const int sy = sign(a.y - b.y);
        // A pair tied on both sides is counted in both tie totals. It is neither concordant nor
        // discordant.
        if (sx == 0) tied_x_ += step;
        if (sy == 0) tied_y_ += step;
        const int product = sx * sy;
        if (product > 0) concordant_ += step;
        if (product < 0) discordant_ += step;
    }

    RingWindow<Point> window_;
    std::int64_t pairs_;  // N = n(n − 1)/2
    std::int64_t concordant_ = 0;
    std::int64_t discordant_ = 0;
    std::int64_t tied_x_ = 0;
    std::int64_t tied_y_ = 0;
};

IndicatorRow kendall_tau_row() {
    return make_row<KendallTau, InputKind::Pair, ParamKind::Usize>(
               "KendallTau", {30},
               "Kendall's tau-b of close and reference over the last n pairs; 0 when a side is all ties")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
