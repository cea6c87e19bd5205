// OrderBookImbalanceFull: (b − a)/(b + a) of the quantities summed over every level of each
// side; 0 when b + a is not above 0.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/book_terms.hpp"

namespace plenko {

class OrderBookImbalanceFull {
public:
    static OrderBookImbalanceFull create() { return {}; }

    std::optional<double> update(const OrderBook& book) {
        return microstructure::imbalance(microstructure::depth(book.bids, book.bids.size()),
                                         microstructure::depth(book.asks, book.asks.size()));
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow order_book_imbalance_full_row() {
    return make_row<OrderBookImbalanceFull, InputKind::OrderBook>("OrderBookImbalanceFull", {},
                                                                  "(bid − ask)/(bid + ask) quantity over all levels")
        .with_warmup("1");
}

}  // namespace plenko
