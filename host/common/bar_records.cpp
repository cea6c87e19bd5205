/*
 * Converts the Python objects carrying a bar's extra records into the engine's structs stored in
 * BarRecords. Each structured record goes through read_record, which takes a fixed-order sequence
 * or a dict and routes every member by position into a number array or a flag array. KeySet
 * supplies interned dict keys, and each_member enforces required and unknown keys. A failure sets
 * a Python exception and returns false up the chain, building its message from the Where links
 * only at that point. Because absent records leave earlier values in place and the sequence
 * readers append, clear() has to run before each new bar.
 */
#include "host/common/bar_records.hpp"

#include <cmath>
#include <limits>
#include <span>

namespace plenko::host {

namespace {

// Prefills every derivatives field, so a key left out of the dict reads as NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The type's name for messages ("str", "NoneType", "ndarray").
std::string type_name(PyObject* obj) {
    PyObject* name = PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(obj)), "__name__");
    std::string out = "object";
    if (name != nullptr && PyUnicode_Check(name)) {
        const char* s = PyUnicode_AsUTF8AndSize(name, nullptr);
        if (s != nullptr) out = s;
    }
    Py_XDECREF(name);
    // Clears any error from the attribute lookup so that building a message never leaves an extra
    // exception pending; the fallback name is "object".
    PyErr_Clear();
    return out;
}

// Always returns false, so callers can write return fail(...).
bool fail(PyObject* type, const std::string& message) {
    PyErr_SetString(type, message.c_str());
    return false;
}

bool wrong_type(const Where& where, const char* want, PyObject* got) {
    return fail(PyExc_TypeError, where.text() + " must be " + want + ", got " + type_name(got));
}

bool is_text(PyObject* obj) { return PyUnicode_Check(obj) || PyBytes_Check(obj) || PyByteArray_Check(obj); }

std::string joined(std::span<const std::string_view> names) {
    std::string out;
    // Joins names with commas; {"price", "size"} gives "price, size".
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// A bool, or numpy's bool scalar (what a boolean column yields).
bool flag_of(PyObject* obj, const Where& where, bool& out) {
    if (PyBool_Check(obj)) {
        out = obj == Py_True;
        return true;
    }
    const std::string name = type_name(obj);
    // Accepts numpy's bool scalar only when its type is named bool_ or bool and its type's
    // __module__ is exactly "numpy". Ints such as 1 or 0 fall through to TypeError.
    if (name == "bool_" || name == "bool") {
        PyObject* module = PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(obj)), "__module__");
        const bool numpy =
            module != nullptr && PyUnicode_Check(module) && PyUnicode_CompareWithASCIIString(module, "numpy") == 0;
        Py_XDECREF(module);
        PyErr_Clear();
        if (numpy) {
            const int t = PyObject_IsTrue(obj);
            if (t < 0) return false;
            out = t == 1;
            return true;
        }
    }
    return wrong_type(where, "a bool", obj);
}

// A sequence that is neither text nor a dict; TypeError otherwise.
bool sequence_of(PyObject* obj, const Where& where, const char* want) {
    if (PyList_Check(obj) || PyTuple_Check(obj)) return true;
    // Text and dicts are refused even though str and bytes pass PySequence_Check, so "abc" is
    // never read as three items.
    if (is_text(obj) || PyDict_Check(obj) || !PySequence_Check(obj)) return wrong_type(where, want, obj);
    return true;
}

// Item i of a sequence as a new reference.
PyObject* item_of(PyObject* seq, Py_ssize_t i) {
    if (PyList_Check(seq)) {
        // PyList_GetItem and PyTuple_GetItem return borrowed references. The increment matches
        // PySequence_GetItem's new reference, so callers always decrement once.
        PyObject* item = PyList_GetItem(seq, i);
        Py_XINCREF(item);
        return item;
    }
    if (PyTuple_Check(seq)) {
        PyObject* item = PyTuple_GetItem(seq, i);
        Py_XINCREF(item);
        return item;
    }
    return PySequence_GetItem(seq, i);
}

// Calls f(item, index) for every item of a sequence.
template <class F>
bool each_item(PyObject* seq, F&& f) {
    // The length is read once before the loop. Iteration stops at the first item the callback
    // refuses.
    const Py_ssize_t n = PyList_Check(seq) ? PyList_Size(seq) : PySequence_Size(seq);
    if (n < 0) return false;
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* item = item_of(seq, i);
        if (item == nullptr) return false;
        const bool ok = f(item, i);
        Py_DECREF(item);
        if (!ok) return false;
    }
    return true;
}

// The names of a record's members as interned str objects, made once, so
// that a dict is read by hashed lookups rather than by comparing its keys.
template <std::size_t N>
class KeySet {
public:
    explicit constexpr KeySet(std::array<std::string_view, N> names) : names_(names) {}

    std::span<const std::string_view> names() const { return names_; }

    // The interned key objects, or null with an exception set.
    PyObject* const* objects() {
        // Interns every key on first use and keeps them for later calls. Interned strings let the
        // dict lookup compare keys by identity after hashing.
        if (objects_[0] == nullptr) {
            for (std::size_t i = 0; i < N; ++i) {
                const std::string s(names_[i]);
                PyObject* k = PyUnicode_InternFromString(s.c_str());
                if (k == nullptr) return nullptr;
                objects_[i] = k;  // kept for the life of the process
            }
        }
        return objects_.data();
    }

private:
    std::array<std::string_view, N> names_;
    std::array<PyObject*, N> objects_{};
};

// The first key of `dict` not among `known`, for the message.
bool unknown_key(PyObject* dict, const Where& where, std::span<const std::string_view> known) {
    Py_ssize_t pos = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    // Keys that are not str count as unknown. The first key not found among the known names is
    // reported by its repr.
    while (PyDict_Next(dict, &pos, &key, &value)) {
        bool found = false;
        if (PyUnicode_Check(key)) {
            Py_ssize_t len = 0;
            const char* s = PyUnicode_AsUTF8AndSize(key, &len);
            if (s == nullptr) return false;
            for (std::string_view k : known) found = found || k == std::string_view(s, static_cast<std::size_t>(len));
        }
        if (found) continue;
        PyObject* r = PyObject_Repr(key);
        std::string text = "?";
        if (r != nullptr) {
            const char* s = PyUnicode_AsUTF8AndSize(r, nullptr);
            if (s != nullptr) text = s;
        }
        Py_XDECREF(r);
        PyErr_Clear();
        return fail(PyExc_ValueError, where.text() + " has an unknown key " + text + " (known: " + joined(known) + ")");
    }
    // Reached only if every key matched, which each_member does not expect when the counts differ.
    return fail(PyExc_ValueError, where.text() + " has an unknown key");
}

// Visits the members of a dict by key: f(index, value) for each known key
// present. An unknown key raises ValueError; so does a missing one among the
// first `required`.
template <std::size_t N, class F>
bool each_member(PyObject* dict, const Where& where, KeySet<N>& keys, std::size_t required, F&& f) {
    PyObject* const* objects = keys.objects();
    if (objects == nullptr) return false;
    Py_ssize_t found = 0;
    for (std::size_t i = 0; i < N; ++i) {
        // GetItemWithError returns null both for a missing key and for a failed lookup.
        // PyErr_Occurred tells the two apart.
        PyObject* value = PyDict_GetItemWithError(dict, objects[i]);
        if (value == nullptr) {
            if (PyErr_Occurred()) return false;
            if (i < required) {
                return fail(PyExc_ValueError, where.text() + " is missing '" + std::string(keys.names()[i]) + "'");
            }
            continue;
        }
        ++found;
        if (!f(i, value)) return false;
    }
    // Comparing the number of matched keys with the dict's size finds extra keys without a second
    // pass. For example, a trade dict with price, size, is_sell and x matches 3 of 4 entries, so x
    // is reported. Members already visited have been written by then.
    if (found != PyDict_Size(dict)) return unknown_key(dict, where, keys.names());
    return true;
}

// A record given as a tuple (or list) of numbers then flags in a fixed
// order, or as a dict with those keys: fills `numbers` and `flags` by
// position. The first `required` members must be given in a dict; the rest
// keep their defaults.
template <std::size_t N>
bool read_record(PyObject* obj, const Where& where, KeySet<N>& keys, std::size_t number_count, std::size_t required,
                 bool tuple_allowed, double* numbers, bool* flags) {
    // Indices below number_count fill numbers and the rest fill flags. For a trade, with
    // number_count 2, index 2 (is_sell) goes to flags[0].
    auto put = [&](std::size_t i, PyObject* value, const Where& at) {
        if (i < number_count) return real_number(value, at, numbers[i]);
        return flag_of(value, at, flags[i - number_count]);
    };
    if (PyDict_Check(obj)) {
        return each_member(obj, where, keys, required, [&](std::size_t i, PyObject* value) {
            return put(i, value, where.in_dict(keys.names()[i]));
        });
    }
    // Cross-section entries pass tuple_allowed false, so they must be dicts.
    if (!tuple_allowed || is_text(obj) || !(PyTuple_Check(obj) || PyList_Check(obj) || PySequence_Check(obj))) {
        return wrong_type(where, tuple_allowed ? "a tuple or a dict" : "a dict", obj);
    }
    const Py_ssize_t n = PyTuple_Check(obj) ? PyTuple_Size(obj) : PySequence_Size(obj);
    if (n < 0) return false;
    // The sequence form has no defaults: it must hold all N members in key order.
    if (static_cast<std::size_t>(n) != N) {
        return fail(PyExc_ValueError, where.text() + " must hold " + std::to_string(N) + " items (" +
                                          joined(keys.names()) + "), got " + std::to_string(n));
    }
    for (std::size_t i = 0; i < N; ++i) {
        PyObject* item = item_of(obj, static_cast<Py_ssize_t>(i));
        if (item == nullptr) return false;
        const bool ok = put(i, item, where.in_tuple(keys.names()[i]));
        Py_DECREF(item);
        if (!ok) return false;
    }
    return true;
}

// The key order of each set must match the order its reader unpacks numbers and flags. For
// tick_keys that is the order used by derivatives_field.
KeySet<3> trade_keys({"price", "size", "is_sell"});
KeySet<2> level_keys({"price", "quantity"});
KeySet<6> entry_keys({"change", "volume", "new_high", "new_low", "above_ma", "bullish"});
KeySet<2> book_keys({"bids", "asks"});
KeySet<11> tick_keys(kDerivativesFields);

bool read_levels(PyObject* obj, const Where& where, std::vector<BookLevel>& out) {
    if (!sequence_of(obj, where, "a sequence of levels")) return false;
    return each_item(obj, [&](PyObject* item, Py_ssize_t i) {
        double numbers[2] = {0.0, 0.0};
        // Price and quantity are both required. Levels are appended, so the vectors are emptied
        // only by clear().
        if (!read_record(item, where.item(i), level_keys, 2, 2, true, numbers, nullptr)) return false;
        out.push_back(BookLevel{numbers[0], numbers[1]});
        return true;
    });
}

}  // namespace

// Renders the outer links first, then this link's name, index or key. For example, root "trades",
// then item(3), then in_tuple("is_sell") gives "trades[3].is_sell", while in_dict("bids") would
// add "['bids']".
std::string Where::text() const {
    std::string out = up != nullptr ? up->text() : std::string();
    if (root != nullptr) out.append(root);
    if (index >= 0) {
        out.push_back('[');
        out.append(std::to_string(index));
        out.push_back(']');
    }
    if (!key.empty()) {
        out.append(member ? "." : "['");
        out.append(key);
        if (!member) out.append("']");
    }
    return out;
}

bool real_number(PyObject* obj, const Where& where, double& out) {
    if (PyFloat_Check(obj)) {
        out = PyFloat_AsDouble(obj);
        return true;
    }
    // Refused up front because PyFloat_AsDouble would otherwise try them. Ints and bools still
    // pass and become 1.0 and 0.0.
    if (is_text(obj) || obj == Py_None || PyComplex_Check(obj)) return wrong_type(where, "a real number", obj);
    const double v = PyFloat_AsDouble(obj);
    // -1.0 is a valid result, so only a pending exception marks a failure. A TypeError is reworded
    // with the location, and any other error, such as overflow, is kept.
    if (v == -1.0 && PyErr_Occurred()) {
        if (!PyErr_ExceptionMatches(PyExc_TypeError)) return false;  // an int too large for a double, say
        PyErr_Clear();
        return wrong_type(where, "a real number", obj);
    }
    out = v;
    return true;
}

// The pointers follow kDerivativesFields order; i must be below 11.
double& derivatives_field(DerivativesTick& tick, std::size_t i) {
    double* const members[] = {&tick.funding_rate,      &tick.mark_price,        &tick.index_price,
                               &tick.future_price,      &tick.open_interest,     &tick.long_side,
                               &tick.short_side,        &tick.taker_buy_volume,  &tick.taker_sell_volume,
                               &tick.long_liquidations, &tick.short_liquidations};
    return *members[i];
}

// Cleared vectors keep their capacity, and has_book_ and has_cross_ guard the stale book_ and
// cross_.
void BarRecords::clear() {
    reference_.reset();
    derivatives_.reset();
    trades_.clear();
    has_book_ = false;
    bids_.clear();
    asks_.clear();
    has_cross_ = false;
    entries_.clear();
}

bool BarRecords::read_reference(PyObject* obj, const Where& where) {
    // Null or None leaves reference_ as it was, so a stale value survives unless clear() ran
    // first.
    if (obj == nullptr || obj == Py_None) return true;
    double v = 0.0;
    if (!real_number(obj, where, v)) return false;
    reference_ = v;
    return true;
}

bool BarRecords::read_trades(PyObject* obj, const Where& where) {
    if (obj == nullptr || obj == Py_None) return true;
    if (!sequence_of(obj, where, "a sequence of trades")) return false;
    return each_item(obj, [&](PyObject* item, Py_ssize_t i) {
        double numbers[2] = {0.0, 0.0};
        bool flags[1] = {false};
        // The required count of 3 makes all three keys mandatory in the dict form, so is_sell has
        // no default.
        if (!read_record(item, where.item(i), trade_keys, 2, 3, true, numbers, flags)) return false;
        trades_.push_back(Trade{numbers[0], numbers[1], flags[0]});
        return true;
    });
}

bool BarRecords::read_order_book(PyObject* obj, const Where& where) {
    if (obj == nullptr || obj == Py_None) return true;
    if (!PyDict_Check(obj)) return wrong_type(where, "a dict with 'bids' and 'asks'", obj);
    PyObject* sides[2] = {nullptr, nullptr};
    // Both sides are required, so after a successful visit neither pointer is null. The pointers
    // borrow from the dict.
    const bool ok = each_member(obj, where, book_keys, 2, [&](std::size_t i, PyObject* value) {
        sides[i] = value;
        return true;
    });
    if (!ok || !read_levels(sides[0], where.in_dict("bids"), bids_) ||
        !read_levels(sides[1], where.in_dict("asks"), asks_)) {
        return false;
    }
    // The book is marked present only after both sides have parsed.
    has_book_ = true;
    book_ = OrderBook{bids_, asks_};
    return true;
}

bool BarRecords::read_derivatives(PyObject* obj, const Where& where) {
    if (obj == nullptr || obj == Py_None) return true;
    if (!PyDict_Check(obj)) return wrong_type(where, "a dict of derivatives fields", obj);
    DerivativesTick tick;
    for (std::size_t i = 0; i < kDerivativesFields.size(); ++i) derivatives_field(tick, i) = kNaN;
    // With no required keys, an empty dict yields a tick of all NaN. derivatives_ is replaced only
    // after every given field converts.
    const bool ok = each_member(obj, where, tick_keys, 0, [&](std::size_t i, PyObject* value) {
        return real_number(value, where.in_dict(kDerivativesFields[i]), derivatives_field(tick, i));
    });
    if (!ok) return false;
    derivatives_ = tick;
    return true;
}

bool BarRecords::read_cross_section(PyObject* obj, const Where& where) {
    if (obj == nullptr || obj == Py_None) return true;
    if (!sequence_of(obj, where, "a sequence of dicts")) return false;
    const bool ok = each_item(obj, [&](PyObject* item, Py_ssize_t i) {
        double numbers[2] = {0.0, 0.0};
        bool flags[4] = {false, false, false, false};
        // change and volume are required, and the four flags keep their false defaults when left
        // out.
        if (!read_record(item, where.item(i), entry_keys, 2, 2, false, numbers, flags)) return false;
        entries_.push_back(CrossSectionEntry{numbers[0], numbers[1], flags[0], flags[1], flags[2], flags[3]});
        return true;
    });
    if (!ok) return false;
    has_cross_ = true;
    cross_ = CrossSection{entries_};
    return true;
}

BarContext BarRecords::context(const Candle& candle) const {
    // The order book and cross-section pointers are null unless their readers succeeded, and they
    // point into this object.
    return BarContext{
        .reference = reference_,
        .derivatives = derivatives_,
        .candle = candle,
        .trades = trades_,
        .order_book = has_book_ ? &book_ : nullptr,
        .cross_section = has_cross_ ? &cross_ : nullptr,
    };
}

}  // namespace plenko::host
