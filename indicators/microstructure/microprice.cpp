// Microprice: the best prices weighted by the opposite side's quantity,
// (bid quantity·ask + bid·ask quantity)/(bid quantity + ask quantity); the mid when the
// quantities sum to no more than 0, and 0 when a side is empty.

#include <cstddef>
#include <optional>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/book_terms.hpp"

namespace plenko {

class Microprice {
public:
    static Microprice create() { return {}; }

    std::optional<double> update(const OrderBook& book) {
        if (!microstructure::both_sides(book)) return 0.0;
        const BookLevel& bid = book.bids[0];
        const BookLevel& ask = book.asks[0];
        const double total = bid.quantity + ask.quantity;
        if (!(total > 0.0)) return safe_midpoint(bid.price, ask.price);
        return (bid.quantity * ask.price + bid.price * ask.quantity) / total;
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow microprice_row() {
    return make_row<Microprice, InputKind::OrderBook>(
               "Microprice", {}, "best prices weighted by the opposite quantity; the mid without quantity")
        .with_warmup("1");
}

}  // namespace plenko
