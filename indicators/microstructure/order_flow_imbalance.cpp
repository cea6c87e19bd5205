// OrderFlowImbalance: sum of the last n order-flow events between consecutive two-sided books,
// e = Qb·[Pb ≥ Pb′] − Qb′·[Pb ≤ Pb′] − (Qa·[Pa ≤ Pa′] − Qa′·[Pa ≥ Pa′]) at the best levels.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/book_terms.hpp"
#include "indicators/microstructure/cores/resummed_window.hpp"

namespace plenko {

// Remembers the best bid and ask of the last two-sided book. Each later two-sided book turns the
// change at the best levels into one signed event, which goes into a ResummedWindow of n events.
// Once the window is full, the method returns the sum of those n events.
class OrderFlowImbalance {
public:
    static Expected<OrderFlowImbalance, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return OrderFlowImbalance(period);
    }

    std::optional<double> update(const OrderBook& book) {
        // A book with an empty side returns nothing and leaves bid_ and ask_ alone. The next event
        // then compares against the last two-sided book.
        if (!microstructure::both_sides(book)) return std::nullopt;
        const BookLevel bid = book.bids[0];
        const BookLevel ask = book.asks[0];
        // The previous levels are copied before bid_ and ask_ are overwritten, and the first-book
        // flag is read before has_previous_ is set. Reversing either order would compare a book
        // with itself.
        const bool first = !has_previous_;
        const BookLevel pb = bid_;
        const BookLevel pa = ask_;
        bid_ = bid;
        ask_ = ask;
        has_previous_ = true;
        if (first) return std::nullopt;
        // [·] selects the quantity or 0.
        const double bid_flow =
            (bid.price >= pb.price ? bid.quantity : 0.0) - (bid.price <= pb.price ? pb.quantity : 0.0);
        // Suppose the bid price stays at 100 while its quantity goes from 5 to 8: bid_flow is 8 −
        // 5 = 3. If the ask price stays the same and its quantity goes from 9 to 6, ask_flow is 6
        // − 9 = −3, so the event is 3 − (−3) = 6.
        const double ask_flow =
            (ask.price <= pa.price ? ask.quantity : 0.0) - (ask.price >= pa.price ? pa.quantity : 0.0);
        events_.push(bid_flow - ask_flow);
        // n events need n + 1 two-sided books.
        if (!events_.full()) return std::nullopt;
        return events_.sum();
    }

    // sat_add keeps n + 1 from wrapping around when n is the largest size_t.
    std::size_t warmup_period() const { return sat_add(events_.length(), 1); }

private:
    explicit OrderFlowImbalance(std::size_t n) : events_(n) {}
    microstructure::ResummedWindow events_;
    BookLevel bid_{};
    BookLevel ask_{};
    // Stays false until the first two-sided book arrives. Until then, bid_ and ask_ are zero
    // placeholders that no event reads.
    bool has_previous_ = false;
};

IndicatorRow order_flow_imbalance_row() {
    return make_row<OrderFlowImbalance, InputKind::OrderBook, ParamKind::Usize>(
               "OrderFlowImbalance", {20}, "sum of the last n best-level order-flow events between consecutive books")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
