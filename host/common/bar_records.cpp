#include "host/common/bar_records.hpp"

#include <cmath>
#include <cstring>
#include <limits>

namespace plenko::host {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The type's name for messages ("str", "NoneType", "numpy.ndarray").
std::string type_name(PyObject* obj) {
    PyObject* name = PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(obj)), "__name__");
    std::string out = "object";
    if (name != nullptr && PyUnicode_Check(name)) {
        const char* s = PyUnicode_AsUTF8AndSize(name, nullptr);
        if (s != nullptr) out = s;
    }
    Py_XDECREF(name);
    PyErr_Clear();
    return out;
}

bool fail(PyObject* type, const std::string& message) {
    PyErr_SetString(type, message.c_str());
    return false;
}

bool wrong_type(const std::string& where, const char* want, PyObject* got) {
    return fail(PyExc_TypeError, where + " must be " + want + ", got " + type_name(got));
}

bool is_text(PyObject* obj) { return PyUnicode_Check(obj) || PyBytes_Check(obj) || PyByteArray_Check(obj); }

// A bool, or numpy's bool scalar (what a boolean column yields).
bool flag_of(PyObject* obj, const std::string& where, bool& out) {
    if (PyBool_Check(obj)) {
        out = obj == Py_True;
        return true;
    }
    if (type_name(obj) == "bool_" || type_name(obj) == "bool") {
        PyObject* module = PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(obj)), "__module__");
        const bool numpy = module != nullptr && PyUnicode_Check(module) &&
                           PyUnicode_CompareWithASCIIString(module, "numpy") == 0;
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

std::string item_where(const std::string& where, Py_ssize_t i) { return where + "[" + std::to_string(i) + "]"; }

std::string key_where(const std::string& where, std::string_view key) {
    return where + "['" + std::string(key) + "']";
}

// A sequence that is not text; TypeError otherwise.
bool sequence_of(PyObject* obj, const std::string& where, const char* want) {
    if (is_text(obj) || PyDict_Check(obj) || !PySequence_Check(obj)) return wrong_type(where, want, obj);
    return true;
}

// Visits every (key, value) of a dict whose keys must be among `known`:
// an unknown or non-str key raises ValueError naming it.
template <class F>
bool each_known_key(PyObject* dict, const std::string& where, std::span<const std::string_view> known, F&& f) {
    Py_ssize_t pos = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    while (PyDict_Next(dict, &pos, &key, &value)) {
        std::size_t index = known.size();
        if (PyUnicode_Check(key)) {
            Py_ssize_t len = 0;
            const char* s = PyUnicode_AsUTF8AndSize(key, &len);
            if (s == nullptr) return false;
            const std::string_view k(s, static_cast<std::size_t>(len));
            for (std::size_t i = 0; i < known.size(); ++i) {
                if (known[i] == k) index = i;
            }
        }
        if (index == known.size()) {
            PyObject* r = PyObject_Repr(key);
            std::string text = "?";
            if (r != nullptr) {
                const char* s = PyUnicode_AsUTF8AndSize(r, nullptr);
                if (s != nullptr) text = s;
            }
            Py_XDECREF(r);
            PyErr_Clear();
            std::string names;
            for (std::string_view n : known) names += (names.empty() ? "" : ", ") + std::string(n);
            return fail(PyExc_ValueError, where + " has an unknown key " + text + " (known: " + names + ")");
        }
        if (!f(index, value)) return false;
    }
    return true;
}

// A record given as a tuple (or list) of numbers and flags in a fixed order,
// or as a dict with those keys: fills `numbers` and `flags` by position.
// Members from `required` on the dict side must be present; the rest keep
// their defaults.
struct RecordShape {
    const char* what;                        // "trade", "level", "entry"
    std::span<const std::string_view> keys;  // numbers first, then flags
    std::size_t number_count;
    std::size_t required;  // the first `required` keys must be given
    bool tuple_allowed;
};

bool read_record(PyObject* obj, const std::string& where, const RecordShape& shape, double* numbers, bool* flags) {
    const std::size_t total = shape.keys.size();
    auto put = [&](std::size_t i, PyObject* value, const std::string& at) {
        if (i < shape.number_count) return real_number(value, at, numbers[i]);
        return flag_of(value, at, flags[i - shape.number_count]);
    };
    if (PyDict_Check(obj)) {
        unsigned long long seen = 0;
        const bool ok = each_known_key(obj, where, shape.keys, [&](std::size_t i, PyObject* value) {
            seen |= 1ull << i;
            return put(i, value, key_where(where, shape.keys[i]));
        });
        if (!ok) return false;
        for (std::size_t i = 0; i < shape.required; ++i) {
            if ((seen & (1ull << i)) == 0) {
                return fail(PyExc_ValueError, where + " is missing '" + std::string(shape.keys[i]) + "'");
            }
        }
        return true;
    }
    if (!shape.tuple_allowed || is_text(obj) || !PySequence_Check(obj)) {
        const std::string want = shape.tuple_allowed ? std::string("a tuple or a dict") : std::string("a dict");
        return wrong_type(where, want.c_str(), obj);
    }
    const Py_ssize_t n = PySequence_Size(obj);
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) != total) {
        std::string names;
        for (std::string_view k : shape.keys) names += (names.empty() ? "" : ", ") + std::string(k);
        return fail(PyExc_ValueError, where + " must hold " + std::to_string(total) + " items (" + names + "), got " +
                                          std::to_string(n));
    }
    for (std::size_t i = 0; i < total; ++i) {
        PyObject* item = PySequence_GetItem(obj, static_cast<Py_ssize_t>(i));
        if (item == nullptr) return false;
        const bool ok = put(i, item, where + "." + std::string(shape.keys[i]));
        Py_DECREF(item);
        if (!ok) return false;
    }
    return true;
}

// Calls f(item, where_of_item) for every item of a sequence.
template <class F>
bool each_item(PyObject* seq, const std::string& where, F&& f) {
    const Py_ssize_t n = PySequence_Size(seq);
    if (n < 0) return false;
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* item = PySequence_GetItem(seq, i);
        if (item == nullptr) return false;
        const bool ok = f(item, item_where(where, i));
        Py_DECREF(item);
        if (!ok) return false;
    }
    return true;
}

constexpr std::array<std::string_view, 3> kTradeKeys{"price", "size", "is_sell"};
constexpr std::array<std::string_view, 2> kLevelKeys{"price", "quantity"};
constexpr std::array<std::string_view, 6> kEntryKeys{"change", "volume", "new_high", "new_low", "above_ma", "bullish"};
constexpr std::array<std::string_view, 2> kBookKeys{"bids", "asks"};

bool read_levels(PyObject* obj, const std::string& where, std::vector<BookLevel>& out) {
    if (!sequence_of(obj, where, "a sequence of levels")) return false;
    const RecordShape shape{"level", kLevelKeys, 2, 2, true};
    return each_item(obj, where, [&](PyObject* item, const std::string& at) {
        double numbers[2] = {0.0, 0.0};
        if (!read_record(item, at, shape, numbers, nullptr)) return false;
        out.push_back(BookLevel{numbers[0], numbers[1]});
        return true;
    });
}

}  // namespace

bool real_number(PyObject* obj, const std::string& where, double& out) {
    if (PyFloat_Check(obj)) {
        out = PyFloat_AsDouble(obj);
        return true;
    }
    if (is_text(obj) || obj == Py_None || PyComplex_Check(obj)) return wrong_type(where, "a real number", obj);
    const double v = PyFloat_AsDouble(obj);
    if (v == -1.0 && PyErr_Occurred()) {
        if (!PyErr_ExceptionMatches(PyExc_TypeError)) return false;  // an overflowing int, say
        PyErr_Clear();
        return wrong_type(where, "a real number", obj);
    }
    out = v;
    return true;
}

double& derivatives_field(DerivativesTick& tick, std::size_t i) {
    double* const members[] = {&tick.funding_rate,      &tick.mark_price,        &tick.index_price,
                               &tick.future_price,      &tick.open_interest,     &tick.long_side,
                               &tick.short_side,        &tick.taker_buy_volume,  &tick.taker_sell_volume,
                               &tick.long_liquidations, &tick.short_liquidations};
    return *members[i];
}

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

bool BarRecords::read_reference(PyObject* obj, const std::string& where) {
    if (obj == nullptr || obj == Py_None) return true;
    double v = 0.0;
    if (!real_number(obj, where, v)) return false;
    reference_ = v;
    return true;
}

bool BarRecords::read_trades(PyObject* obj, const std::string& where) {
    if (obj == nullptr || obj == Py_None) return true;
    if (!sequence_of(obj, where, "a sequence of trades")) return false;
    const RecordShape shape{"trade", kTradeKeys, 2, 3, true};
    return each_item(obj, where, [&](PyObject* item, const std::string& at) {
        double numbers[2] = {0.0, 0.0};
        bool flags[1] = {false};
        if (!read_record(item, at, shape, numbers, flags)) return false;
        trades_.push_back(Trade{numbers[0], numbers[1], flags[0]});
        return true;
    });
}

bool BarRecords::read_order_book(PyObject* obj, const std::string& where) {
    if (obj == nullptr || obj == Py_None) return true;
    if (!PyDict_Check(obj)) return wrong_type(where, "a dict with 'bids' and 'asks'", obj);
    PyObject* sides[2] = {nullptr, nullptr};
    const bool ok = each_known_key(obj, where, kBookKeys, [&](std::size_t i, PyObject* value) {
        sides[i] = value;
        return true;
    });
    if (!ok) return false;
    for (std::size_t i = 0; i < 2; ++i) {
        if (sides[i] == nullptr) {
            return fail(PyExc_ValueError, where + " is missing '" + std::string(kBookKeys[i]) + "'");
        }
    }
    if (!read_levels(sides[0], key_where(where, "bids"), bids_) ||
        !read_levels(sides[1], key_where(where, "asks"), asks_)) {
        return false;
    }
    has_book_ = true;
    book_ = OrderBook{bids_, asks_};
    return true;
}

bool BarRecords::read_derivatives(PyObject* obj, const std::string& where) {
    if (obj == nullptr || obj == Py_None) return true;
    if (!PyDict_Check(obj)) return wrong_type(where, "a dict of derivatives fields", obj);
    DerivativesTick tick;
    for (std::size_t i = 0; i < kDerivativesFields.size(); ++i) derivatives_field(tick, i) = kNaN;
    const bool ok = each_known_key(obj, where, kDerivativesFields, [&](std::size_t i, PyObject* value) {
        return real_number(value, key_where(where, kDerivativesFields[i]), derivatives_field(tick, i));
    });
    if (!ok) return false;
    derivatives_ = tick;
    return true;
}

bool BarRecords::read_cross_section(PyObject* obj, const std::string& where) {
    if (obj == nullptr || obj == Py_None) return true;
    if (!sequence_of(obj, where, "a sequence of dicts")) return false;
    const RecordShape shape{"entry", kEntryKeys, 2, 2, false};
    const bool ok = each_item(obj, where, [&](PyObject* item, const std::string& at) {
        double numbers[2] = {0.0, 0.0};
        bool flags[4] = {false, false, false, false};
        if (!read_record(item, at, shape, numbers, flags)) return false;
        entries_.push_back(CrossSectionEntry{numbers[0], numbers[1], flags[0], flags[1], flags[2], flags[3]});
        return true;
    });
    if (!ok) return false;
    has_cross_ = true;
    cross_ = CrossSection{entries_};
    return true;
}

BarContext BarRecords::context(const Candle& candle) const {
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
