// The `tarsel_plenko._indicators` module: the indicator library without the
// matching engine. Discovery (`names`, `describe`), the streaming
// `Indicator` type and the batch `_compute`.

#include <Python.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "factory/factory.hpp"
#include "factory/param_text.hpp"
#include "host/common/guarded.hpp"
#include "host/common/python_text.hpp"
#include "host/common/raise.hpp"
#include "host/indicators/compute.hpp"
#include "host/indicators/compute_records.hpp"
#include "host/indicators/indicator_type.hpp"
#include "host/indicators/values.hpp"

namespace plenko::host {

namespace {

// Gathers the names of every registered row and then every alias into one vector of views, sorts
// it byte-wise ascending and turns it into a list of str; duplicates are kept, since nothing
// removes a name that appears both as a row and as an alias.
PyObject* names(PyObject*, PyObject*) {
    return guarded([]() -> PyObject* {
        std::vector<std::string_view> all;
        for (const IndicatorRow& row : registered_rows()) all.push_back(row.name);
        for (const Alias& a : registered_aliases()) all.push_back(a.name);
        std::sort(all.begin(), all.end());
        // The list is created at full length and each slot filled in turn; PyList_SetItem steals
        // s, so on a failure only the list is released, and its teardown frees the items already
        // set and skips the still-empty slots.
        PyObject* list = PyList_New(static_cast<Py_ssize_t>(all.size()));
        if (list == nullptr) return nullptr;
        for (std::size_t i = 0; i < all.size(); ++i) {
            PyObject* s = str_from(all[i]);
            if (s == nullptr) {
                Py_DECREF(list);
                return nullptr;
            }
            PyList_SetItem(list, static_cast<Py_ssize_t>(i), s);
        }
        return list;
    });
}

// Takes ownership of value: PyDict_SetItemString does not steal it, so it is released whether or
// not the insert worked. A null value means its creator failed with an exception set, and
// returning false lets the && chains below stop at the first failure.
bool set_item(PyObject* dict, const char* key, PyObject* value) {
    if (value == nullptr) return false;
    const int rc = PyDict_SetItemString(dict, key, value);
    Py_DECREF(value);
    return rc == 0;
}

// Builds a list from any container with size() and iteration; conv must return a new reference or
// null with an exception set, and a null drops the partly filled list.
template <class Seq, class Conv>
PyObject* list_of(const Seq& seq, Conv conv) {
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(seq.size()));
    if (list == nullptr) return nullptr;
    Py_ssize_t i = 0;
    for (const auto& x : seq) {
        PyObject* item = conv(x);
        if (item == nullptr) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SetItem(list, i++, item);
    }
    return list;
}

// One parameter as the catalogue shows it.
PyObject* parameter_dict(const IndicatorRow& row, std::size_t i) {
    PyObject* d = PyDict_New();
    if (d == nullptr) return nullptr;
    // param_info and typical may be shorter than params, so missing entries fall back to a default
    // ParamInfo and 0.0; row.params[i] is indexed directly, so i must be below row.params.size(),
    // which describe's positions guarantee.
    const ParamInfo info = i < row.param_info.size() ? row.param_info[i] : ParamInfo{};
    const double typical = i < row.typical.size() ? row.typical[i] : 0.0;
    // Short-circuiting means that once one entry fails, the later values are never created, so no
    // reference leaks past the failure.
    const bool ok =
        set_item(d, "name", str_from(info.name)) && set_item(d, "symbol", str_from(info.symbol)) &&
        set_item(d, "reader", str_from(param_kind_name(row.params[i]))) &&
        set_item(d, "typical", PyFloat_FromDouble(typical)) &&
        set_item(d, "constraint", str_from(constraint_text(row.params[i], info))) &&
        set_item(d, "low", PyFloat_FromDouble(info.low)) && set_item(d, "low_open", PyBool_FromLong(info.low_open)) &&
        set_item(d, "high", PyFloat_FromDouble(info.high)) &&
        set_item(d, "high_open", PyBool_FromLong(info.high_open)) && set_item(d, "rule", str_from(info.rule));
    if (!ok) {
        Py_DECREF(d);
        return nullptr;
    }
    return d;
}

// The columns `compute` feeds the member: the close alone, the candle's
// prices with the volume and the time where the member reads them, the close
// and the reference of a pair, or the record lists of the record kinds (a
// trades-and-book member reads the book and the close when given: the close
// is its reference price without a two-sided book).
std::vector<std::string_view> bar_columns(const IndicatorRow& row) {
    // For a Candle row that reads the time but not the volume this yields time, open, high, low,
    // close; with both flags set, volume follows close.
    switch (row.input) {
        case InputKind::Close:
            return {"close"};
        case InputKind::Candle: {
            std::vector<std::string_view> out;
            if (row.time_read) out.push_back("time");
            out.insert(out.end(), {"open", "high", "low", "close"});
            if (row.volume_read) out.push_back("volume");
            return out;
        }
        case InputKind::Pair:
            return {"close", "reference"};
        case InputKind::Derivatives:
            return {"derivatives"};
        case InputKind::Trades:
            return {"trades"};
        case InputKind::TradesAndBook:
            return {"trades", "order_book", "close"};
        case InputKind::OrderBook:
            return {"order_book"};
        case InputKind::CrossSection:
            return {"cross_section"};
    }
    // Reached only for an InputKind value outside the cases above, which then lists no columns.
    return {};
}

// Scans the whole alias table on each call and keeps registration order; an alias counts only when
// its target equals the row's name exactly.
std::vector<std::string_view> aliases_of(const IndicatorRow& row) {
    std::vector<std::string_view> out;
    for (const Alias& a : registered_aliases()) {
        if (a.target == row.name) out.push_back(a.name);
    }
    return out;
}

PyObject* describe(PyObject*, PyObject* arg) {
    return guarded([&]() -> PyObject* {
        std::string name;
        if (!utf8_of(arg, "name", name)) return nullptr;
        const IndicatorRow* row = find_row(name);
        // An unknown name becomes a ValueError carrying the factory's unknown_indicator text.
        if (row == nullptr) {
            raise_value_error(FactoryError::unknown_indicator(name).text());
            return nullptr;
        }
        // The indices 0..n-1 let list_of walk the parameters by position, so "parameters" holds
        // one dict per entry of row->params.
        std::vector<std::size_t> positions(row->params.size());
        for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = i;
        const auto text = [](std::string_view f) { return str_from(f); };
        PyObject* d = PyDict_New();
        if (d == nullptr) return nullptr;
        // "params" and "typical_params" repeat the reader kinds and typical values as flat lists
        // next to the per-parameter dicts; the first failing entry ends the chain and drops the
        // whole dict.
        const bool ok =
            set_item(d, "name", str_from(row->name)) && set_item(d, "family", str_from(row->family)) &&
            set_item(d, "aliases", list_of(aliases_of(*row), text)) &&
            set_item(d, "input", str_from(input_kind_name(row->input))) &&
            set_item(d, "columns", list_of(bar_columns(*row), text)) &&
            set_item(d, "parameters", list_of(positions, [&](std::size_t i) { return parameter_dict(*row, i); })) &&
            set_item(d, "params", list_of(row->params, [](ParamKind k) { return str_from(param_kind_name(k)); })) &&
            set_item(d, "fields", list_of(row->fields, text)) &&
            set_item(d, "typical_params", list_of(row->typical, [](double v) { return PyFloat_FromDouble(v); })) &&
            set_item(d, "warmup", str_from(row->warmup)) &&
            set_item(d, "first_value", str_from(first_value_name(row->first_value))) &&
            set_item(d, "definition", str_from(row->definition));
        if (!ok) {
            Py_DECREF(d);
            return nullptr;
        }
        return d;
    });
}

// Thin forwards so the method table names local functions; the work is done by compute_into,
// compute_many_into and compute_records_into.
PyObject* compute(PyObject* module, PyObject* args) { return compute_into(module, args); }
PyObject* compute_many(PyObject* module, PyObject* args) { return compute_many_into(module, args); }

PyObject* compute_records(PyObject* module, PyObject* args) { return compute_records_into(module, args); }

// Each docstring opens with "name(...)\n--\n\n", CPython's text-signature convention, which gives
// the functions an inspectable signature; the all-null entry ends the table.
PyMethodDef module_methods[] = {
    {"names", names, METH_NOARGS, "names()\n--\n\nEvery indicator name the factory accepts, aliases included, sorted."},
    {"describe", describe, METH_O,
     "describe(name)\n--\n\nWhat one indicator is: family, aliases, input kind, bar columns, parameters "
     "(name, symbol, reader, typical value, constraint), fields, warm-up formula, first-value rule and "
     "definition."},
    {"_compute", compute, METH_VARARGS,
     "_compute(name, params, time, open, high, low, close, volume, out_value, out_has_value, out_fields)\n--\n\n"
     "Runs a whole history through one evaluator into preallocated arrays."},
    {"_compute_records", compute_records, METH_VARARGS,
     "_compute_records(name, params, n, columns, records, out_value, out_has_value, out_fields)\n--\n\n"
     "Runs n bars of float columns (close, reference, derivatives fields) and per-bar record lists "
     "(trades, order_book, derivatives, cross_section) through one evaluator into preallocated arrays."},
    {"_compute_many", compute_many, METH_VARARGS,
     "_compute_many(jobs, time, open, high, low, close, volume)\n--\n\n"
     "Runs a whole history through several evaluators, each job a tuple (name, params, out_value, "
     "out_has_value, out_fields); the bars are checked once per block for all of them."},
    {nullptr, nullptr, 0, nullptr},
};

// Runs once per module object created from module_def. PyModule_AddObject steals the type only on
// success, so the type is released here when adding fails.
int module_exec(PyObject* module) {
    PyObject* type = make_indicator_type(module);
    if (type == nullptr) return -1;
    if (PyModule_AddObject(module, "Indicator", type) < 0) {
        Py_DECREF(type);
        return -1;
    }
    return 0;
}

// Multi-phase initialisation: module_exec runs after the module object exists, and the zero entry
// ends the slot list.
PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
    {0, nullptr},
};

// An m_size of 0 gives the module no per-module state; functions come from module_methods and
// setup from module_slots.
PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "_indicators",
    "The indicator library: streaming indicators built by name from positional parameters.",
    0,
    module_methods,
    module_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

}  // namespace plenko::host

// PyModuleDef_Init only returns the definition; the interpreter then creates the module and runs
// the exec slot.
PyMODINIT_FUNC PyInit__indicators(void) { return PyModuleDef_Init(&plenko::host::module_def); }
