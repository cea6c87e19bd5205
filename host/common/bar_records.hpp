#pragma once
// The records an indicator may read besides the candle, converted from
// Python objects: the reference value, the bar's trades, an order-book
// snapshot, a derivatives tick and a market cross-section.
//
//   reference      a real number (None: absent)
//   trades         a sequence of (price, size, is_sell) tuples or dicts with
//                  those keys, oldest first
//   order_book     {"bids": [...], "asks": [...]}, levels (price, quantity)
//                  or dicts with those keys, best first
//   derivatives    a dict keyed by the tick's field names; a field left out
//                  reads as NaN
//   cross_section  a sequence of dicts with "change" and "volume" and the
//                  flags "new_high", "new_low", "above_ma", "bullish"
//                  (False when left out)
//
// Numbers pass as given (NaN and infinities included). A wrong type (a
// number that is not a real number, a flag that is not a bool, a record that
// is not a sequence or a dict) raises TypeError; a bad value (a tuple of the
// wrong length, an unknown key) or a missing member raises ValueError. Every
// message starts with where the object was found.

#include <Python.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/core/bar_context.hpp"
#include "indicators/core/candle.hpp"

namespace plenko::host {

inline constexpr std::array<std::string_view, 11> kDerivativesFields{
    "funding_rate", "mark_price",       "index_price",       "future_price",      "open_interest",      "long_side",
    "short_side",   "taker_buy_volume", "taker_sell_volume", "long_liquidations", "short_liquidations",
};

// The member of a tick by its position in kDerivativesFields.
double& derivatives_field(DerivativesTick& tick, std::size_t i);

// Where an object was found ("trades[3].is_sell", "data['order_book'][7]
// ['bids'][0]"), kept as links to the enclosing places and rendered only for
// the message of a refused object, so converting costs no text.
struct Where {
    const Where* up = nullptr;
    const char* root = nullptr;  // the outermost name
    Py_ssize_t index = -1;       // [index]
    std::string_view key{};      // ['key'] of a dict, or .key of a tuple member
    bool member = false;

    Where item(Py_ssize_t i) const { return Where{this, nullptr, i, {}, false}; }
    Where in_dict(std::string_view k) const { return Where{this, nullptr, -1, k, false}; }
    Where in_tuple(std::string_view k) const { return Where{this, nullptr, -1, k, true}; }
    std::string text() const;
};

// Storage for one bar's records, reused from bar to bar so that converting
// a bar allocates only when it holds more entries than any bar before.
class BarRecords {
public:
    void clear();

    // Each reads one record (None or null: absent); false with a Python
    // exception set. `where` names the object in messages.
    bool read_reference(PyObject* obj, const Where& where);
    bool read_trades(PyObject* obj, const Where& where);
    bool read_order_book(PyObject* obj, const Where& where);
    bool read_derivatives(PyObject* obj, const Where& where);
    bool read_cross_section(PyObject* obj, const Where& where);

    void set_reference(double v) { reference_ = v; }
    void set_derivatives(const DerivativesTick& d) { derivatives_ = d; }

    bool has_cross_section() const { return has_cross_; }
    bool has_order_book() const { return has_book_; }
    std::size_t trade_count() const { return trades_.size(); }

    // The context of one bar; valid while this object and `candle` live.
    BarContext context(const Candle& candle) const;

private:
    std::optional<double> reference_;
    std::optional<DerivativesTick> derivatives_;
    std::vector<Trade> trades_;
    bool has_book_ = false;
    std::vector<BookLevel> bids_;
    std::vector<BookLevel> asks_;
    OrderBook book_;
    bool has_cross_ = false;
    std::vector<CrossSectionEntry> entries_;
    CrossSection cross_;
};

// A real number as a double: false with TypeError ("{where} must be a real
// number, got {type}") otherwise.
bool real_number(PyObject* obj, const Where& where, double& out);

}  // namespace plenko::host
