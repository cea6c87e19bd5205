// SpearmanCorrelation: population correlation of the ranks of the closes and of the references
// over the last n pairs (ties share their average rank); 0 when a rank list does not vary.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "indicators/blocks/growth.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"
#include "indicators/pair/cores/ranked_window.hpp"
#include "indicators/pair/cores/two_pass_moments.hpp"

namespace plenko {

// Holds three windows in step: the raw pairs in window_, and the closes and references in xs_ and
// ys_, each tagged with its arrival number so an evicted value can be found and removed. Once
// full, every update turns both ranked windows into rank arrays and correlates the two arrays.
class SpearmanCorrelation {
public:
    static Expected<SpearmanCorrelation, IndicatorError> create(std::size_t period) {
        // Periods below 2 are rejected, since a single pair has ranks that cannot vary.
        if (auto ok = pair::at_least(period, 2, "spearman correlation needs period >= 2"); !ok) {
            return unexpected(ok.error());
        }
        return SpearmanCorrelation(period);
    }

    std::optional<double> update(double close, double reference) {
        // When the ring window is full, the push hands back the evicted pair, and its values must
        // leave the ranked windows before the new pair enters.
        if (auto gone = window_.push(Point{close, reference})) {
            // arrivals_ still counts only the earlier pushes, so the evicted pair arrived n steps
            // ago; with n = 3, the fourth push (arrivals_ = 3) evicts arrival 0.
            const std::uint64_t oldest = arrivals_ - window_.length();
            xs_.erase(gone->x, oldest);
            ys_.erase(gone->y, oldest);
        }
        xs_.insert(close, arrivals_);
        ys_.insert(reference, arrivals_);
        ++arrivals_;
        if (!window_.full()) return std::nullopt;
        const std::size_t n = window_.length();
        // The rank buffers are sized on the first full update and then reused, so later updates do
        // not reallocate.
        if (rank_x_.size() != n) {
            rank_x_.resize(n);
            rank_y_.resize(n);
        }
        // After the increment, the window holds arrivals oldest … arrivals_ − 1; with n = 3 after
        // the fourth push, that is arrivals 1, 2 and 3.
        const std::uint64_t oldest = arrivals_ - n;
        xs_.ranks(oldest, rank_x_.data());
        ys_.ranks(oldest, rank_y_.data());
        // Pearson correlation of the two rank arrays is the Spearman coefficient, with tied values
        // sharing their average rank.
        const auto m = pair::two_pass_moments(
            n, [&](std::size_t i) { return rank_x_[i]; }, [&](std::size_t i) { return rank_y_[i]; });
        return m.correlation();
    }

    std::size_t warmup_period() const { return window_.length(); }

private:
    struct Point {
        double x;
        double y;
    };

    explicit SpearmanCorrelation(std::size_t n) : window_(n), xs_(n), ys_(n) {}

    RingWindow<Point> window_;
    pair::RankedWindow xs_;
    pair::RankedWindow ys_;
    std::uint64_t arrivals_ = 0;
    std::vector<double> rank_x_;  // oldest first, filled once the window is full
    std::vector<double> rank_y_;
};

// The registry entry defaults the period to 30, enforces a period of at least 2, and reports a
// warmup of n updates.
IndicatorRow spearman_correlation_row() {
    return make_row<SpearmanCorrelation, InputKind::Pair, ParamKind::Usize>(
               "SpearmanCorrelation", {30}, "correlation of the ranks of close and reference over the last n pairs")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
