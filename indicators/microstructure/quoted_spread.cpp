// QuotedSpread: (best ask − best bid)/mid × 10000, in basis points; 0 when a side is empty or
// the mid is 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/book_terms.hpp"

namespace plenko {

class QuotedSpread {
public:
    static QuotedSpread create() { return {}; }

    std::optional<double> update(const OrderBook& book) {
        if (!microstructure::both_sides(book)) return 0.0;
        const double bid = book.bids[0].price;
        const double ask = book.asks[0].price;
        const double mid = safe_midpoint(bid, ask);
        if (mid == 0.0) return 0.0;
        return (ask - bid) / mid * 10000.0;
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow quoted_spread_row() {
    return make_row<QuotedSpread, InputKind::OrderBook>(
               "QuotedSpread", {}, "(best ask − best bid)/mid in basis points; 0 with an empty side or a zero mid")
        .with_warmup("1");
}

}  // namespace plenko
