// DepthSlope: mean over both sides of the least-squares slope of cumulative quantity on the
// distance from the mid, level by level; 0 when a side has fewer than two levels.

#include <cstddef>
#include <optional>
#include <span>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class DepthSlope {
public:
    static DepthSlope create() { return {}; }

    std::optional<double> update(const OrderBook& book) {
        if (book.bids.size() < 2 || book.asks.size() < 2) return 0.0;
        const double mid = safe_midpoint(book.bids[0].price, book.asks[0].price);
        return safe_midpoint(slope(book.bids, mid, -1.0), slope(book.asks, mid, 1.0));
    }

    std::size_t warmup_period() const { return 1; }

private:
    // distance = mid − price for bids (direction −1), price − mid for asks.
    static double slope(std::span<const BookLevel> side, double mid, double direction) {
        double sum_d = 0.0;
        double sum_c = 0.0;
        double sum_dc = 0.0;
        double sum_dd = 0.0;
        double cumulative = 0.0;
        for (const BookLevel& level : side) {
            const double d = direction < 0.0 ? mid - level.price : level.price - mid;
            cumulative = cumulative + level.quantity;
            sum_d = sum_d + d;
            sum_c = sum_c + cumulative;
            sum_dc = sum_dc + d * cumulative;
            sum_dd = sum_dd + d * d;
        }
        const double k = static_cast<double>(side.size());
        const double den = k * sum_dd - sum_d * sum_d;
        if (den == 0.0) return 0.0;
        return (k * sum_dc - sum_d * sum_c) / den;
    }
};

IndicatorRow depth_slope_row() {
    return make_row<DepthSlope, InputKind::OrderBook>(
               "DepthSlope", {}, "mean of the bid and ask slopes of cumulative quantity on distance from the mid")
        .with_warmup("1");
}

}  // namespace plenko
