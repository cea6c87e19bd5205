/*
 * Turns the analog index's Python arguments into native values. Six bar columns become
 * HeldBuffers, feature tuples become Feature records, and normalization and metric names become
 * enums. A name is matched by exact UTF-8 text against a fixed table, and its table position is
 * cast to the enum, so each table's order must follow its enum's order. Every reader returns false
 * with a Python exception set.
 */
#include "host/analog/bars_arg.hpp"

#include <array>
#include <string>
#include <string_view>

#include "host/common/python_text.hpp"
#include "plenko-core/schema/names.hpp"

namespace plenko::host {

namespace {

// The position is the NormalizeMode value, so "z_score" becomes 1.
constexpr std::array<std::string_view, 4> kNormalizeNames{"none", "z_score", "min_max", "window"};

template <std::size_t N>
bool read_name(PyObject* obj, const char* what, const std::array<std::string_view, N>& names, int& out) {
    std::string text;
    if (!utf8_of(obj, what, text)) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) {
            out = static_cast<int>(i);
            return true;
        }
    }
    PyErr_Format(PyExc_ValueError, "unknown %s: %R", what, obj);
    return false;
}

bool read_params(PyObject* obj, std::vector<double>& out) {
    // A list or tuple comes back as a new reference. Anything else raises TypeError with this
    // message.
    PyObject* seq = PySequence_Fast(obj, "params must be a sequence of numbers");
    if (seq == nullptr) return false;
    const Py_ssize_t n = PySequence_Size(seq);
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* item = PySequence_GetItem(seq, i);
        // PyFloat_AsDouble accepts floats and other objects it can convert. It returns -1.0 with
        // an error set when conversion fails. Because -1.0 is also a legal parameter, the check
        // below needs PyErr_Occurred. On failure, `out` keeps the values read so far.
        const double v = item != nullptr ? PyFloat_AsDouble(item) : -1.0;
        Py_XDECREF(item);
        if (v == -1.0 && PyErr_Occurred()) {
            Py_DECREF(seq);
            return false;
        }
        out.push_back(v);
    }
    Py_DECREF(seq);
    return true;
}

bool read_feature(PyObject* item, Feature& f) {
    PyObject *kind_obj, *name_obj, *params_obj, *field_obj;
    // Each feature must be a tuple of exactly four items. "feature" names the caller in the error
    // text.
    if (!PyArg_ParseTuple(item, "OOOO:feature", &kind_obj, &name_obj, &params_obj, &field_obj)) return false;
    int kind = 0;
    if (!read_name(kind_obj, "feature kind", schema::kFeatureKindNames, kind)) return false;
    f.kind = static_cast<FeatureKind>(kind);
    // A price feature reads its price field from the name slot and never looks at params or field.
    if (f.kind == FeatureKind::Price) {
        int field = 0;
        if (!read_name(name_obj, "price field", schema::kPriceFieldNames, field)) return false;
        f.price_field = static_cast<PriceField>(field);
        return true;
    }
    if (!utf8_of(name_obj, "feature name", f.name)) return false;
    if (!read_params(params_obj, f.params)) return false;
    // None leaves f.field as it was default-constructed.
    if (field_obj != Py_None) {
        std::string field;
        if (!utf8_of(field_obj, "feature field", field)) return false;
        f.field = std::move(field);
    }
    return true;
}

}  // namespace

bool BarsArg::read(PyObject* args, Py_ssize_t first) {
    // Arguments come in this order: time is int64, the rest are float64, and only volume (i == 5)
    // may be None.
    const char* names[] = {"time", "open", "high", "low", "close", "volume"};
    HeldBuffer* bufs[] = {&time, &open, &high, &low, &close, &volume};
    for (int i = 0; i < 6; ++i) {
        // PyTuple_GetItem returns a borrowed reference. It returns null with IndexError set when
        // `args` holds fewer than first + 6 items.
        PyObject* obj = PyTuple_GetItem(args, first + i);
        if (obj == nullptr) return false;
        const auto kind = i == 0 ? HeldBuffer::Kind::I64 : HeldBuffer::Kind::F64;
        const bool ok = i == 5 ? bufs[i]->acquire_optional(obj, names[i], kind, false)
                               : bufs[i]->acquire(obj, names[i], kind, false);
        if (!ok) return false;
    }
    const std::size_t n = time.size();
    // Lengths are compared only after all six columns are acquired. Volume is compared only when
    // one was given.
    if (open.size() != n || high.size() != n || low.size() != n || close.size() != n ||
        (volume.held() && volume.size() != n)) {
        PyErr_SetString(PyExc_ValueError, "all columns must have the same length");
        return false;
    }
    return true;
}

CandleColumns BarsArg::columns() const {
    return CandleColumns{.size = time.size(),
                         .time = time.i64(),
                         .open = open.f64(),
                         .high = high.f64(),
                         .low = low.f64(),
                         .close = close.f64(),
                         .volume = volume.f64()};
}

// Features are appended in order. On failure, those read before the bad one stay in `out`.
bool read_features(PyObject* list, std::vector<Feature>& out) {
    PyObject* seq = PySequence_Fast(list, "features must be a sequence");
    if (seq == nullptr) return false;
    const Py_ssize_t n = PySequence_Size(seq);
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* item = PySequence_GetItem(seq, i);
        Feature f;
        // A null item already carries the exception from PySequence_GetItem.
        const bool ok = item != nullptr && read_feature(item, f);
        Py_XDECREF(item);
        if (!ok) {
            Py_DECREF(seq);
            return false;
        }
        out.push_back(std::move(f));
    }
    Py_DECREF(seq);
    return true;
}

bool read_normalize(PyObject* obj, NormalizeMode& out) {
    int i = 0;
    if (!read_name(obj, "normalization", kNormalizeNames, i)) return false;
    out = static_cast<NormalizeMode>(i);
    return true;
}

bool read_metric(PyObject* obj, Metric& out) {
    int i = 0;
    if (!read_name(obj, "metric", schema::kMetricNames, i)) return false;
    out = static_cast<Metric>(i);
    return true;
}

}  // namespace plenko::host
