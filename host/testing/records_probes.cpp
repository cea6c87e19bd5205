/*
 * Exposes one test hook, `_records_run`, which builds an indicator by name from a parameter list
 * and feeds it bar dicts one at a time. `read_bar` turns each dict into a Candle and a BarRecords,
 * the records supply the context for `update`, and each update adds a pair of the optional value
 * and a tuple of the evaluator's field values. A single BarRecords is cleared and refilled for
 * every bar, so no bar's records carry over to the next. On any conversion failure the partly
 * filled result list is released and the Python error stays set.
 */
#include "host/testing/records_probes.hpp"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "factory/factory.hpp"
#include "host/common/bar_records.hpp"
#include "host/common/guarded.hpp"
#include "host/common/python_text.hpp"
#include "host/common/raise.hpp"
#include "host/indicators/values.hpp"
#include "indicators/core/candle.hpp"

namespace plenko::host {

namespace {

// Builds a new float tuple from the evaluator's current field values. PyTuple_SetItem steals `f`,
// so only the tuple needs releasing when a later float fails.
PyObject* fields_tuple(const Evaluator& ev) {
    const auto values = ev.field_values();
    PyObject* t = PyTuple_New(static_cast<Py_ssize_t>(values.size()));
    if (t == nullptr) return nullptr;
    for (std::size_t i = 0; i < values.size(); ++i) {
        PyObject* f = PyFloat_FromDouble(values[i]);
        if (f == nullptr) {
            Py_DECREF(t);
            return nullptr;
        }
        PyTuple_SetItem(t, static_cast<Py_ssize_t>(i), f);
    }
    return t;
}

// One bar dict: candle members (time, open, high, low, close, volume; the
// prices default to NaN, time to 0 and volume to 0.0) and the records.
bool read_bar(PyObject* dict, Candle& candle, BarRecords& records) {
    if (!PyDict_Check(dict)) {
        PyErr_SetString(PyExc_TypeError, "each bar must be a dict");
        return false;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each bar starts from these defaults, so a key missing from the dict never keeps the previous
    // bar's value.
    candle = Candle{0, nan, nan, nan, nan, 0.0};
    if (PyObject* t = PyDict_GetItemString(dict, "time")) {
        candle.time = PyLong_AsLongLong(t);
        // -1 is a valid time, so only a set Python error marks a failed conversion.
        if (candle.time == -1 && PyErr_Occurred()) return false;
    }
    // Index-aligned with `keys`, so volume goes through the same float reader as the four prices.
    double* const prices[] = {&candle.open, &candle.high, &candle.low, &candle.close, &candle.volume};
    const char* const keys[] = {"open", "high", "low", "close", "volume"};
    for (int k = 0; k < 5; ++k) {
        if (PyObject* v = PyDict_GetItemString(dict, keys[k])) {
            if (!real_number(v, keys[k], *prices[k])) return false;
        }
    }
    // Cleared first because the caller reuses one BarRecords for every bar. A missing key passes
    // null to its reader, and the && chain stops at the first reader that fails.
    records.clear();
    return records.read_reference(PyDict_GetItemString(dict, "reference"), "reference") &&
           records.read_trades(PyDict_GetItemString(dict, "trades"), "trades") &&
           records.read_order_book(PyDict_GetItemString(dict, "order_book"), "order_book") &&
           records.read_derivatives(PyDict_GetItemString(dict, "derivatives"), "derivatives") &&
           records.read_cross_section(PyDict_GetItemString(dict, "cross_section"), "cross_section");
}

// _records_run(name, params, bars) -> [(value or None, fields tuple), ...]
PyObject* records_run(PyObject*, PyObject* args) {
    PyObject *name_obj, *params_obj, *bars_obj;
    if (!PyArg_ParseTuple(args, "OOO:_records_run", &name_obj, &params_obj, &bars_obj)) return nullptr;
    return guarded([&]() -> PyObject* {
        std::string name;
        std::vector<double> params;
        if (!utf8_of(name_obj, "name", name) || !doubles_of(params_obj, "params", params)) return nullptr;
        auto built = build_evaluator(name, params);
        // An unknown name or unfit parameters come back as an error value, raised here as
        // ValueError.
        if (!built) {
            raise_value_error(built.error().text());
            return nullptr;
        }
        Evaluator& ev = **built;
        const Py_ssize_t n = PySequence_Size(bars_obj);
        // A negative size means `bars_obj` is not a sequence; PySequence_Size has already set the
        // error.
        if (n < 0) return nullptr;
        PyObject* out = PyList_New(n);
        if (out == nullptr) return nullptr;
        BarRecords records;
        for (Py_ssize_t i = 0; i < n; ++i) {
            PyObject* bar = PySequence_GetItem(bars_obj, i);
            Candle candle{};
            // A null item already carries the error from PySequence_GetItem, and read_bar sets its
            // own error on failure.
            const bool ok = bar != nullptr && read_bar(bar, candle, records);
            Py_XDECREF(bar);
            if (!ok) {
                Py_DECREF(out);
                return nullptr;
            }
            const auto v = ev.update(records.context(candle));
            // Both `N` codes hand their new references to the tuple. The 0.0 is used only when
            // has_value is false.
            PyObject* entry = Py_BuildValue("(NN)", optional_float(v.has_value(), v.value_or(0.0)), fields_tuple(ev));
            if (entry == nullptr) {
                Py_DECREF(out);
                return nullptr;
            }
            // PyList_SetItem steals `entry` and fills the slot that PyList_New left empty.
            PyList_SetItem(out, i, entry);
        }
        return out;
    });
}

// The all-null entry ends the method table.
PyMethodDef methods[] = {
    {"_records_run", records_run, METH_VARARGS,
     "Test hook: an indicator by name over bar dicts with their records; [(value, fields), ...]."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyMethodDef* records_probe_methods() { return methods; }

}  // namespace plenko::host
