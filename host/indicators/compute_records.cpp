// The batch path of the indicators that read more than the candle: the
// reference series and the derivatives fields come as float columns (run in
// one call, like the candle path), the trades, books, ticks and
// cross-sections as lists with one record per bar, converted bar by bar (the
// one place where a history is walked with Python objects in hand).

#include "host/indicators/compute_records.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "host/common/bar_records.hpp"
#include "host/common/buffer.hpp"
#include "host/common/gil_released.hpp"
#include "host/common/guarded.hpp"
#include "host/indicators/build_by_name.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/evaluator.hpp"

namespace plenko::host {

namespace {

// Fills the candle members this path has no column for, and marks the value of a bar that yields
// none.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A float column of `columns` by name, held while the object lives; absent
// when the dict has no such key.
bool column(PyObject* columns, const char* key, std::size_t n, HeldBuffer& out) {
    // The reference is borrowed and no exception is set when the key is absent, so a missing
    // column leaves `out` unheld and is not an error.
    PyObject* obj = PyDict_GetItemString(columns, key);
    if (obj == nullptr) return true;
    const std::string what = std::string("column '") + key + "'";
    if (!out.acquire(obj, what.c_str(), HeldBuffer::Kind::F64, false)) return false;
    // The row count must match the caller's bar count: n = 100 with a 99-row column raises
    // ValueError.
    if (out.size() != n) {
        PyErr_Format(PyExc_ValueError, "column '%s' has %zu rows, expected %zu", key, out.size(), n);
        return false;
    }
    return true;
}

// A list of per-bar records by name; null when the dict has no such key.
bool record_list(PyObject* records, const char* key, std::size_t n, PyObject*& out) {
    // Also borrowed; null here means the key is absent, so `out` stays null and that record kind
    // is skipped for every bar.
    out = PyDict_GetItemString(records, key);
    if (out == nullptr) return true;
    if (!PyList_Check(out)) {
        PyErr_Format(PyExc_TypeError, "records '%s' must be a list", key);
        return false;
    }
    // One record per bar, so item i of the list belongs to bar i.
    if (static_cast<std::size_t>(PyList_Size(out)) != n) {
        PyErr_Format(PyExc_ValueError, "records '%s' has %zd rows, expected %zu", key, PyList_Size(out), n);
        return false;
    }
    return true;
}

}  // namespace

// _compute_records(name, params, n, columns: dict, records: dict, out_value, out_has_value, out_fields)
PyObject* compute_records_into(PyObject*, PyObject* args) {
    PyObject *name_obj, *params_obj, *columns_obj, *records_obj, *out_value_obj, *out_has_obj, *out_fields_obj;
    Py_ssize_t count = 0;
    // The O! checks reject a non-dict for columns or records and a non-tuple for out_fields, so
    // PyTuple_Size below needs no type check.
    if (!PyArg_ParseTuple(args, "OOnO!O!OOO!:_compute_records", &name_obj, &params_obj, &count, &PyDict_Type,
                          &columns_obj, &PyDict_Type, &records_obj, &out_value_obj, &out_has_obj, &PyTuple_Type,
                          &out_fields_obj)) {
        return nullptr;
    }
    // A negative count would wrap to a huge size_t in the cast below.
    if (count < 0) {
        PyErr_SetString(PyExc_ValueError, "the bar count must not be negative");
        return nullptr;
    }
    return guarded([&]() -> PyObject* {
        BuiltIndicator built;
        if (!build_by_name(name_obj, params_obj, built)) return nullptr;
        Evaluator& ev = *built.evaluator;
        const auto n = static_cast<std::size_t>(count);

        HeldBuffer close, reference, out_value;
        // One optional input column per derivatives field, each looked up under that field's name.
        std::array<HeldBuffer, kDerivativesFields.size()> fields_in;
        if (!column(columns_obj, "close", n, close) || !column(columns_obj, "reference", n, reference)) {
            return nullptr;
        }
        for (std::size_t k = 0; k < fields_in.size(); ++k) {
            const std::string key(kDerivativesFields[k]);
            if (!column(columns_obj, key.c_str(), n, fields_in[k])) return nullptr;
        }
        PyObject *trades = nullptr, *books = nullptr, *ticks = nullptr, *crosses = nullptr;
        // The records key 'derivatives' holds the per-bar ticks.
        if (!record_list(records_obj, "trades", n, trades) || !record_list(records_obj, "order_book", n, books) ||
            !record_list(records_obj, "derivatives", n, ticks) ||
            !record_list(records_obj, "cross_section", n, crosses)) {
            return nullptr;
        }

        if (!out_value.acquire(out_value_obj, "out_value", HeldBuffer::Kind::F64, true)) return nullptr;
        Py_buffer has_view{};
        // Requested without PyBUF_FORMAT, so only the item size is checked below; the Release
        // guard frees the view on every later return.
        if (PyObject_GetBuffer(out_has_obj, &has_view, PyBUF_C_CONTIGUOUS | PyBUF_WRITABLE) < 0) return nullptr;
        struct Release {
            Py_buffer* v;
            ~Release() { PyBuffer_Release(v); }
        } release_has{&has_view};
        if (has_view.itemsize != 1) {
            PyErr_SetString(PyExc_TypeError, "out_has_value must be a one-dimensional bool array");
            return nullptr;
        }
        // The tuple must hold exactly one output array per named field of the evaluator.
        const std::size_t field_count = ev.field_names().size();
        if (static_cast<std::size_t>(PyTuple_Size(out_fields_obj)) != field_count) {
            PyErr_Format(PyExc_ValueError, "out_fields must hold %zu arrays", field_count);
            return nullptr;
        }
        std::vector<HeldBuffer> out_fields(field_count);
        for (std::size_t k = 0; k < field_count; ++k) {
            PyObject* item = PyTuple_GetItem(out_fields_obj, static_cast<Py_ssize_t>(k));
            if (item == nullptr || !out_fields[k].acquire(item, "out_fields item", HeldBuffer::Kind::F64, true)) {
                return nullptr;
            }
        }
        // len counts bytes, which equals the entry count because the item size was checked to be
        // 1.
        bool same = out_value.size() == n && static_cast<std::size_t>(has_view.len) == n;
        for (const HeldBuffer& b : out_fields) same = same && b.size() == n;
        if (!same) {
            PyErr_SetString(PyExc_ValueError, "the output arrays must have one entry per bar");
            return nullptr;
        }

        double* const values = out_value.f64_mut();
        auto* const has = static_cast<unsigned char*>(has_view.buf);
        std::vector<double*> field_out(field_count);
        for (std::size_t k = 0; k < field_count; ++k) field_out[k] = out_fields[k].f64_mut();
        // With no record list, the whole history goes through update_columns in one call; any
        // record list forces the bar-by-bar loop below.
        if (trades == nullptr && books == nullptr && ticks == nullptr && crosses == nullptr) {
            // Float columns only: one call, the indicator's loop inlined,
            // without the interpreter lock (the buffers stay held).
            RecordColumns cols{.size = n, .close = close.f64(), .reference = reference.f64()};
            for (std::size_t k = 0; k < fields_in.size(); ++k) cols.derivatives[k] = fields_in[k].f64();
            GilReleased released;
            ev.update_columns(cols, BatchOutput{.values = values, .has_value = has, .fields = field_out.data()});
            Py_RETURN_NONE;
        }
        BarRecords records;
        const Where trades_at{.root = "data['trades']"};
        const Where books_at{.root = "data['order_book']"};
        const Where ticks_at{.root = "data['derivatives']"};
        const Where crosses_at{.root = "data['cross_section']"};
        for (std::size_t i = 0; i < n; ++i) {
            // Clearing reuses the storage and keeps the previous bar's records out of this one.
            records.clear();
            // Only close comes from a column: time is 0, the other prices are NaN, volume is 0,
            // and close is NaN when no close column was given.
            const Candle candle{0, kNaN, kNaN, kNaN, close.held() ? close.f64()[i] : kNaN, 0.0};
            const auto ii = static_cast<Py_ssize_t>(i);
            // The indices are in range because each list was checked to have n items; the first
            // read that fails ends the call with null, leaving earlier bars' outputs written.
            if ((trades != nullptr && !records.read_trades(PyList_GetItem(trades, ii), trades_at.item(ii))) ||
                (books != nullptr && !records.read_order_book(PyList_GetItem(books, ii), books_at.item(ii))) ||
                (ticks != nullptr && !records.read_derivatives(PyList_GetItem(ticks, ii), ticks_at.item(ii))) ||
                (crosses != nullptr && !records.read_cross_section(PyList_GetItem(crosses, ii), crosses_at.item(ii)))) {
                return nullptr;
            }
            const auto v = ev.update(records.context(candle));
            // A bar with no value gets NaN and a has flag of 0.
            values[i] = v ? *v : kNaN;
            has[i] = v ? 1 : 0;
            if (field_count != 0) {
                const auto fv = ev.field_values();
                // Fields are written only for a bar with a value; a field index past what
                // field_values returned gets NaN, as do all fields of a valueless bar.
                for (std::size_t k = 0; k < field_count; ++k) field_out[k][i] = v && k < fv.size() ? fv[k] : kNaN;
            }
        }
        Py_RETURN_NONE;
    });
}

}  // namespace plenko::host
