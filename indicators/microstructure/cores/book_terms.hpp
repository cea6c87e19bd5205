#pragma once
// Readings of an order-book snapshot the book members share: whether both
// sides hold a level, the summed quantity of the first levels of a side, and
// the imbalance (b − a)/(b + a) of two quantities, 0 when b + a is not above 0.

#include <algorithm>
#include <cstddef>
#include <span>

#include "indicators/core/bar_context.hpp"

namespace plenko::microstructure {

inline bool both_sides(const OrderBook& book) { return !book.bids.empty() && !book.asks.empty(); }

// Σ quantity over the first min(levels, side size) levels, best first.
inline double depth(std::span<const BookLevel> side, std::size_t levels) {
    const std::size_t count = std::min(levels, side.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) sum = sum + side[i].quantity;
    return sum;
}

inline double imbalance(double bid_quantity, double ask_quantity) {
    const double total = bid_quantity + ask_quantity;
    if (!(total > 0.0)) return 0.0;
    return (bid_quantity - ask_quantity) / total;
}

}  // namespace plenko::microstructure
