// `Indicator(name, params)`: one evaluator fed one candle per `update` call.

#include "host/indicators/indicator_type.hpp"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "host/common/bar_records.hpp"
#include "host/common/guarded.hpp"
#include "host/common/python_text.hpp"
#include "host/common/raise.hpp"
#include "host/indicators/build_by_name.hpp"
#include "host/indicators/values.hpp"
#include "indicators/core/bar_context.hpp"
#include "indicators/core/candle.hpp"

namespace plenko::host {

namespace {

// Instance layout filled in by indicator_new after tp_alloc; tp_alloc runs no C++ constructors, so
// the members are raw pointers that indicator_new sets and indicator_dealloc deletes.
struct IndicatorObject {
    PyObject_HEAD Evaluator* evaluator;  // owned
    std::string* name;                   // owned; the name the row is registered under
    BarRecords* records;                 // owned; the latest bar's records, storage reused from bar to bar
    // Set by the first update that yields a value and never cleared; until then `fields` returns
    // an empty dict.
    bool has_value;                      // an update has yielded a value
};

IndicatorObject* as_obj(PyObject* self) { return reinterpret_cast<IndicatorObject*>(self); }

// The indicator is built before the object is allocated, so a bad name or parameter raises without
// allocating; the unique_ptrs free what was built if allocation fails.
PyObject* indicator_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* kwlist[] = {"name", "params", nullptr};
    PyObject* name_obj = nullptr;
    PyObject* params_obj = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO:Indicator", const_cast<char**>(kwlist), &name_obj,
                                     &params_obj)) {
        return nullptr;
    }
    return guarded([&]() -> PyObject* {
        BuiltIndicator built;
        if (!build_by_name(name_obj, params_obj, built)) return nullptr;
        auto owned_name = std::make_unique<std::string>(std::move(built.name));
        auto owned_records = std::make_unique<BarRecords>();
        // Allocation goes through the type's own tp_alloc slot, looked up with PyType_GetSlot.
        auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
        PyObject* self = alloc(type, 0);
        if (self == nullptr) return nullptr;
        IndicatorObject* obj = as_obj(self);
        obj->evaluator = built.evaluator.release();
        obj->name = owned_name.release();
        obj->records = owned_records.release();
        obj->has_value = false;
        return self;
    });
}

// Frees the three owned members, then the object's memory through tp_free, then drops the
// reference each instance of a heap type holds on its type.
void indicator_dealloc(PyObject* self) {
    IndicatorObject* obj = as_obj(self);
    delete obj->evaluator;
    delete obj->name;
    delete obj->records;
    PyTypeObject* type = Py_TYPE(self);
    auto free_fn = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
    free_fn(self);
    Py_DECREF(type);
}

// update(time=0, open=nan, high=nan, low=nan, close=nan, volume=0.0, *,
//        reference=None, trades=(), order_book=None, derivatives=None,
//        cross_section=None), called once per bar: parsed by hand from the
// vectorcall arguments, without building an argument tuple, a keyword dict
// or a format string parse per call.
constexpr const char* kUpdateArgs[] = {"time",      "open",   "high",       "low",         "close",        "volume",
                                       "reference", "trades", "order_book", "derivatives", "cross_section"};
// Must equal the length of kUpdateArgs; slot i filled by update_arguments is parameter i.
constexpr Py_ssize_t kUpdateArgCount = 11;
constexpr Py_ssize_t kUpdatePositional = 6;  // the candle; the records are keyword-only

// The argument objects in parameter order (null when not given); false with
// a TypeError set, worded as Python words its own.
bool update_arguments(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, PyObject* (&slots)[kUpdateArgCount]) {
    // More than six positional values, e.g. seven, fail before any slot is filled.
    if (nargs > kUpdatePositional) {
        PyErr_Format(PyExc_TypeError, "update() takes at most %zd positional arguments (%zd given)", kUpdatePositional,
                     nargs);
        return false;
    }
    // Positionals are placed first, so a keyword naming a slot already filled positionally, such
    // as update(1, time=2), is reported as multiple values.
    for (Py_ssize_t i = 0; i < nargs; ++i) slots[i] = args[i];
    // In the vectorcall convention kwnames is null or a tuple of names, and the keyword values
    // follow the positionals in args.
    const Py_ssize_t keywords = kwnames != nullptr ? PyTuple_Size(kwnames) : 0;
    for (Py_ssize_t k = 0; k < keywords; ++k) {
        PyObject* key = PyTuple_GetItem(kwnames, k);
        if (key == nullptr) return false;
        Py_ssize_t at = 0;
        while (at < kUpdateArgCount && PyUnicode_CompareWithASCIIString(key, kUpdateArgs[at]) != 0) ++at;
        if (at == kUpdateArgCount) {
            PyErr_Format(PyExc_TypeError, "update() got an unexpected keyword argument '%U'", key);
            return false;
        }
        if (slots[at] != nullptr) {
            PyErr_Format(PyExc_TypeError, "update() got multiple values for argument '%s'", kUpdateArgs[at]);
            return false;
        }
        slots[at] = args[nargs + k];
    }
    return true;
}

// A candle member that was given: its value; one that was not keeps the default.
bool double_of(PyObject* obj, double& out) {
    // An absent argument leaves `out` at its default; -1.0 with an exception set marks a failed
    // conversion, since -1.0 is also a valid value.
    if (obj == nullptr) return true;
    out = PyFloat_AsDouble(obj);
    return !(out == -1.0 && PyErr_Occurred());
}

PyObject* indicator_update(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    PyObject* slots[kUpdateArgCount] = {};
    if (!update_arguments(args, nargs, kwnames, slots)) return nullptr;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Defaults of the signature: time 0, prices NaN, volume 0.
    Candle c{0, nan, nan, nan, nan, 0.0};
    if (slots[0] != nullptr) {
        // The same -1 sentinel check as double_of, for the integer time.
        const long long time = PyLong_AsLongLong(slots[0]);
        if (time == -1 && PyErr_Occurred()) return nullptr;
        c.time = static_cast<std::int64_t>(time);
    }
    if (!double_of(slots[1], c.open) || !double_of(slots[2], c.high) || !double_of(slots[3], c.low) ||
        !double_of(slots[4], c.close) || !double_of(slots[5], c.volume)) {
        return nullptr;
    }
    IndicatorObject* obj = as_obj(self);
    return guarded([&]() -> PyObject* {
        BarRecords& records = *obj->records;
        // The records are cleared first so nothing of the previous bar carries over; keywords not
        // given reach the readers as null slots.
        records.clear();
        if (!records.read_reference(slots[6], Where{.root = "reference"}) ||
            !records.read_trades(slots[7], Where{.root = "trades"}) ||
            !records.read_order_book(slots[8], Where{.root = "order_book"}) ||
            !records.read_derivatives(slots[9], Where{.root = "derivatives"}) ||
            !records.read_cross_section(slots[10], Where{.root = "cross_section"})) {
            return nullptr;
        }
        const auto v = obj->evaluator->update(records.context(c));
        // An update yielding nothing returns None and leaves has_value as it was.
        if (!v) Py_RETURN_NONE;
        obj->has_value = true;
        return PyFloat_FromDouble(*v);
    });
}

PyObject* indicator_fields(PyObject* self, void*) {
    return guarded([&]() -> PyObject* {
        IndicatorObject* obj = as_obj(self);
        PyObject* dict = PyDict_New();
        // A failed PyDict_New returns null with its exception; before any value the dict stays
        // empty.
        if (dict == nullptr || !obj->has_value) return dict;
        for (const Field f : obj->evaluator->fields()) {
            PyObject* key = str_from(f.name);
            PyObject* val = key != nullptr ? PyFloat_FromDouble(f.value) : nullptr;
            // A failure at any step leaves rc at -1; key and val are released either way because
            // PyDict_SetItem keeps its own references.
            const int rc = val != nullptr ? PyDict_SetItem(dict, key, val) : -1;
            Py_XDECREF(key);
            Py_XDECREF(val);
            if (rc < 0) {
                Py_DECREF(dict);
                return nullptr;
            }
        }
        return dict;
    });
}

PyObject* indicator_field_names(PyObject* self, void*) {
    // The names come from the evaluator on each read; nothing is cached on the object.
    const auto names = as_obj(self)->evaluator->field_names();
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(names.size()));
    if (tuple == nullptr) return nullptr;
    for (std::size_t i = 0; i < names.size(); ++i) {
        PyObject* s = str_from(names[i]);
        if (s == nullptr) {
            Py_DECREF(tuple);
            return nullptr;
        }
        // PyTuple_SetItem takes over the reference to s, so it is not released here.
        PyTuple_SetItem(tuple, static_cast<Py_ssize_t>(i), s);
    }
    return tuple;
}

PyObject* indicator_warmup(PyObject* self, void*) {
    // The evaluator's warm-up length as a Python int.
    return PyLong_FromSize_t(as_obj(self)->evaluator->warmup_period());
}

// The stored registered name, not the text the caller passed.
PyObject* indicator_name(PyObject* self, void*) { return str_from(*as_obj(self)->name); }

PyObject* indicator_repr(PyObject* self) { return PyUnicode_FromFormat("<Indicator %s>", as_obj(self)->name->c_str()); }

// update is a fastcall method; its pointer is cast through a generic function type to fit the
// PyCFunction field, and the flags tell Python the real signature.
PyMethodDef indicator_methods[] = {
    {"update", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(indicator_update)),
     METH_FASTCALL | METH_KEYWORDS,
     "update(time=0, open=nan, high=nan, low=nan, close=nan, volume=0.0, *, reference=None, trades=(), "
     "order_book=None, derivatives=None, cross_section=None)\n--\n\n"
     "Feeds one bar; returns the value for this bar or None.\n\n"
     "The candle is what close and candle indicators read (a candle indicator given no\n"
     "candle yields nothing). The keywords carry what the other kinds read (describe(name)\n"
     "gives each indicator's input kind):\n\n"
     "reference      pair kind: the second series' value for this bar (None: absent)\n"
     "trades         trades and trades_and_book kinds: (price, size, is_sell) tuples or\n"
     "               dicts with those keys, oldest first\n"
     "order_book     order_book and trades_and_book kinds: {'bids': [...], 'asks': [...]},\n"
     "               levels (price, quantity) or dicts, best first\n"
     "derivatives    derivatives kind: a dict of the tick's fields (funding_rate,\n"
     "               mark_price, index_price, future_price, open_interest, long_side,\n"
     "               short_side, taker_buy_volume, taker_sell_volume, long_liquidations,\n"
     "               short_liquidations); a field left out reads as NaN\n"
     "cross_section  cross_section kind: dicts with change and volume and the flags\n"
     "               new_high, new_low, above_ma, bullish (False when left out)\n\n"
     "A wrong type raises TypeError; a missing member, an unknown key or a record of\n"
     "the wrong length raises ValueError. Flags must be bools."},
    {nullptr, nullptr, 0, nullptr},
};

// Only getters, so every attribute is read-only.
PyGetSetDef indicator_getset[] = {
    {"fields", indicator_fields, nullptr,
     "The named outputs of the latest update that yielded a value, in their fixed order "
     "(empty before the first value and for single-value indicators).",
     nullptr},
    {"field_names", indicator_field_names, nullptr, "The names of the named outputs, in order.", nullptr},
    {"warmup_period", indicator_warmup, nullptr, "Inputs up to and including the one that yields the first value.",
     nullptr},
    {"name", indicator_name, nullptr, "The indicator's name (an alias resolved to its target).", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Slots of the heap type; the doc text before '--' is the signature that introspection reads.
PyType_Slot indicator_slots[] = {
    {Py_tp_new, reinterpret_cast<void*>(indicator_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(indicator_dealloc)},
    {Py_tp_methods, indicator_methods},
    {Py_tp_getset, indicator_getset},
    {Py_tp_repr, reinterpret_cast<void*>(indicator_repr)},
    {Py_tp_doc, const_cast<char*>("Indicator(name, params)\n--\n\n"
                                  "A streaming indicator built by name from positional parameters.")},
    {0, nullptr},
};

// Instances are sizeof(IndicatorObject) bytes with no item size, and the immutable-type flag
// forbids setting attributes on the type.
PyType_Spec indicator_spec = {
    "tarsel_plenko._indicators.Indicator",
    static_cast<int>(sizeof(IndicatorObject)),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE,
    indicator_slots,
};

}  // namespace

// Creates the heap type tied to `module`, returning a new reference or null with an exception set.
PyObject* make_indicator_type(PyObject* module) { return PyType_FromModuleAndSpec(module, &indicator_spec, nullptr); }

}  // namespace plenko::host
