// DistanceSsd: sum of squared distances between the close and the reference, both rebased to 1
// at the oldest pair of the last n, Σ(x/x₀ − y/y₀)²; 0 when x₀ or y₀ is 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

// Keeps the raw pairs rather than running sums because every term depends on the oldest pair,
// which changes with each arrival, so the whole window is rescanned per update at O(n).
class DistanceSsd {
public:
    static Expected<DistanceSsd, IndicatorError> create(std::size_t period) {
        if (auto ok = pair::at_least(period, 2, "distance SSD needs period >= 2"); !ok) return unexpected(ok.error());
        return DistanceSsd(period);
    }

    std::optional<double> update(double close, double reference) {
        window_.push(Point{close, reference});
        if (!window_.full()) return std::nullopt;
        const Point base = window_.oldest();
        // A zero base would divide by zero, so the window reports 0 instead of a sum.
        if (base.x == 0.0 || base.y == 0.0) return 0.0;
        double sum = 0.0;
        window_.for_each([&](const Point& p) {
            // The oldest pair always contributes (1 − 1)² = 0; example base (2, 4) and newest (3,
            // 4) gives (1.5 − 1)² = 0.25.
            const double d = p.x / base.x - p.y / base.y;
            sum = sum + d * d;
        });
        return sum;
    }

    std::size_t warmup_period() const { return window_.length(); }

private:
    struct Point {
        double x;
        double y;
    };

    explicit DistanceSsd(std::size_t n) : window_(n) {}
    RingWindow<Point> window_;
};

IndicatorRow distance_ssd_row() {
    return make_row<DistanceSsd, InputKind::Pair, ParamKind::Usize>(
               "DistanceSsd", {20},
               "Σ(x/x₀ − y/y₀)² over the last n pairs, both rebased at the oldest; 0 when a base is 0")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
