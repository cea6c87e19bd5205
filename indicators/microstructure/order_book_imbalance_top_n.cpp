// OrderBookImbalanceTopN: (b − a)/(b + a) of the quantities summed over the first N levels of
// each side; 0 when b + a is not above 0.

#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/book_terms.hpp"

namespace plenko {

class OrderBookImbalanceTopN {
public:
    // N has only its reader's check: any positive count, fewer levels read all.
    static OrderBookImbalanceTopN create(std::size_t levels) { return OrderBookImbalanceTopN(levels); }

    std::optional<double> update(const OrderBook& book) {
        return microstructure::imbalance(microstructure::depth(book.bids, levels_),
                                         microstructure::depth(book.asks, levels_));
    }

    std::size_t warmup_period() const { return 1; }

private:
    explicit OrderBookImbalanceTopN(std::size_t levels) : levels_(levels) {}
    std::size_t levels_;
};

IndicatorRow order_book_imbalance_top_n_row() {
    return make_row<OrderBookImbalanceTopN, InputKind::OrderBook, ParamKind::Usize>(
               "OrderBookImbalanceTopN", {5}, "(bid − ask)/(bid + ask) quantity over the first N levels")
        .with_params({count_param("levels", "N")})
        .with_warmup("1");
}

}  // namespace plenko
