/*
 * Converts Python sequences of numbers into std::vector<double> and an optional double back into a
 * float or None for the indicator module's entry points. doubles_of reports every bad input as a
 * TypeError that names the argument.
 */
#pragma once
// Numbers across the indicator module's boundary.

#include <Python.h>

#include <string>
#include <string_view>
#include <vector>

namespace plenko::host {

// A sequence of real numbers as doubles; false with an exception set otherwise.
inline bool doubles_of(PyObject* obj, const char* what, std::vector<double>& out) {
    // str and bytes pass PySequence_Check, so they are refused explicitly here rather than read
    // character by character.
    if (PyUnicode_Check(obj) || PyBytes_Check(obj) || !PySequence_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "%s must be a sequence of numbers", what);
        return false;
    }
    const Py_ssize_t n = PySequence_Size(obj);
    if (n < 0) return false;
    out.clear();
    out.reserve(static_cast<std::size_t>(n));
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* item = PySequence_GetItem(obj, i);
        if (item == nullptr) return false;
        const double v = PyFloat_AsDouble(item);
        Py_DECREF(item);
        // -1.0 is also a valid number, so only a pending error marks failure; that error is
        // replaced by the TypeError, and out keeps the values read before the bad item.
        if (v == -1.0 && PyErr_Occurred()) {
            PyErr_Clear();
            PyErr_Format(PyExc_TypeError, "%s must be a sequence of numbers", what);
            return false;
        }
        out.push_back(v);
    }
    return true;
}

inline PyObject* optional_float(bool has, double v) {
    if (!has) Py_RETURN_NONE;
    return PyFloat_FromDouble(v);
}

}  // namespace plenko::host
