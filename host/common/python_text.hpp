#pragma once
// Text across the boundary: C++ UTF-8 to Python str and back.

#include <Python.h>

#include <string>
#include <string_view>

namespace plenko::host {

// A new str from UTF-8 bytes; nullptr with an exception set on failure.
inline PyObject* str_from(std::string_view s) {
    return PyUnicode_FromStringAndSize(s.data(), static_cast<Py_ssize_t>(s.size()));
}

// A str argument as UTF-8 bytes; false with TypeError ("{what} must be str")
// set otherwise.
inline bool utf8_of(PyObject* obj, const char* what, std::string& out) {
    if (!PyUnicode_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "%s must be str", what);
        return false;
    }
    Py_ssize_t len = 0;
    const char* data = PyUnicode_AsUTF8AndSize(obj, &len);
    if (data == nullptr) return false;
    out.assign(data, static_cast<std::size_t>(len));
    return true;
}

}  // namespace plenko::host
