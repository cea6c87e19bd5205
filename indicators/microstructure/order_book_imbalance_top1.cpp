// OrderBookImbalanceTop1: (b − a)/(b + a) of the best bid and ask quantities; 0 when a side is
// empty or b + a is not above 0.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/book_terms.hpp"

namespace plenko {

class OrderBookImbalanceTop1 {
public:
    static OrderBookImbalanceTop1 create() { return {}; }

    std::optional<double> update(const OrderBook& book) {
        if (!microstructure::both_sides(book)) return 0.0;
        return microstructure::imbalance(book.bids[0].quantity, book.asks[0].quantity);
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow order_book_imbalance_top1_row() {
    return make_row<OrderBookImbalanceTop1, InputKind::OrderBook>("OrderBookImbalanceTop1", {},
                                                                  "(bid − ask)/(bid + ask) quantity at the best level")
        .with_warmup("1");
}

}  // namespace plenko
