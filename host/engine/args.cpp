/*
 * single_argument reproduces the interpreter's own argument errors for a callable with one
 * parameter, taken positionally or by keyword, and returns a borrowed reference. utf8_argument
 * then encodes that value into a Utf8Arg, adding the note "while processing '<param>'" to any
 * failure.
 */
#include "host/engine/args.hpp"

#include "host/common/raise.hpp"
#include "host/engine/panic.hpp"

#include <cstdio>

namespace plenko::host {
namespace {

// Tests the type flag, so str subclasses pass as well.
bool is_str(PyObject* value) { return (PyType_GetFlags(Py_TYPE(value)) & Py_TPFLAGS_UNICODE_SUBCLASS) != 0; }

void raise_not_str(PyObject* value) {
    if (value == Py_None) {
        PyErr_SetString(PyExc_TypeError, "'None' is not an instance of 'str'");
        return;
    }
    // New reference; if it fails, its exception stays pending in place of the TypeError.
    PyObject* name = PyType_GetName(Py_TYPE(value));
    if (name == nullptr) return;
    PyErr_Format(PyExc_TypeError, "'%U' object is not an instance of 'str'", name);
    Py_DecRef(name);
}

void note_param(const char* param) {
    char note[96];
    // A parameter name too long for 96 bytes is truncated in the note, not overflowed.
    std::snprintf(note, sizeof note, "while processing '%s'", param);
    add_note_to_pending(note);
}

}  // namespace

PyObject* single_argument(PyObject* args, PyObject* kwargs, const char* callable, const char* param) {
    const Py_ssize_t given = PyTuple_Size(args);
    // A negative size means `args` is not a tuple, and an error is already set.
    if (given < 0) return nullptr;
    if (given > 1) {
        // Only counts above one get here, so the verb is always plural.
        PyErr_Format(PyExc_TypeError, "%s takes 1 positional arguments but %zd were given", callable, given);
        return nullptr;
    }
    PyObject* value = given == 1 ? PyTuple_GetItem(args, 0) : nullptr;
    if (kwargs != nullptr && PyDict_Size(kwargs) > 0) {
        Py_ssize_t pos = 0;
        PyObject* key = nullptr;
        PyObject* item = nullptr;
        while (PyDict_Next(kwargs, &pos, &key, &item)) {
            const bool is_text = PyUnicode_Check(key);
            // Any key other than `param` is rejected. For example, f(x=1) with param "cmd_json"
            // names 'x'.
            if (!is_text || PyUnicode_CompareWithASCIIString(key, param) != 0) {
                // A str subclass is named by its text, not by its __str__.
                PyErr_Format(PyExc_TypeError,
                             is_text ? "%s got an unexpected keyword argument '%U'"
                                     : "%s got an unexpected keyword argument '%S'",
                             callable, key);
                return nullptr;
            }
            // Dict keys are unique, so this clash arises only when a positional value was also
            // given.
            if (value != nullptr) {
                PyErr_Format(PyExc_TypeError, "%s got multiple values for argument '%s'", callable, param);
                return nullptr;
            }
            value = item;
        }
    }
    if (value == nullptr) {
        PyErr_Format(PyExc_TypeError, "%s missing 1 required positional argument: '%s'", callable, param);
    }
    return value;
}

bool utf8_argument(PyObject* value, const char* param, Utf8Arg& out) {
    if (!is_str(value)) {
        raise_not_str(value);
        note_param(param);
        return false;
    }
    // Lone surrogates fail here with UnicodeEncodeError.
    PyObject* bytes = PyUnicode_AsUTF8String(value);
    if (bytes == nullptr) {
        note_param(param);
        return false;
    }
    const char* data = PyBytes_AsString(bytes);
    const Py_ssize_t size = PyBytes_Size(bytes);
    if (data == nullptr || size < 0) {
        Py_DecRef(bytes);
        return false;
    }
    // Ownership of `bytes` passes to `out`; `text` points into it and stays valid while `out`
    // lives.
    out.bytes = bytes;
    out.text = std::string_view(data, static_cast<std::size_t>(size));
    return true;
}

}  // namespace plenko::host
