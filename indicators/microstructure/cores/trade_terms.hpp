#pragma once
// The two readings of a trade every trade member uses: its signed size
// (+size for a buy, −size for a sell) and its sign (+1 or −1 alike), and the
// pattern of a trade-driven bar: the trades run through one at a time,
// oldest first, and the bar's result is that of its last trade.

#include <cmath>
#include <optional>
#include <span>

#include "indicators/core/bar_context.hpp"

namespace plenko::microstructure {

inline double signed_size(const Trade& t) { return t.is_sell ? -t.size : t.size; }
inline double trade_sign(const Trade& t) { return t.is_sell ? -1.0 : 1.0; }

// on_trade(trade) → std::optional<double>; nothing for an empty bar.
template <class F>
std::optional<double> last_trade_result(std::span<const Trade> trades, F&& on_trade) {
    std::optional<double> result;
    for (const Trade& t : trades) result = on_trade(t);
    return result;
}

// The reference price a trades-and-book bar must have to be used.
inline bool usable_reference(double price) { return std::isfinite(price) && price > 0.0; }

}  // namespace plenko::microstructure
