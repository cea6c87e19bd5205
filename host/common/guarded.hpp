#pragma once
// Runs a boundary function's body, turning any C++ exception into a Python
// one so that nothing unwinds through the interpreter.

#include <Python.h>

#include <exception>
#include <new>

namespace plenko::host {

template <class F>
PyObject* guarded(F&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_RuntimeError, e.what());
        return nullptr;
    } catch (...) {
        PyErr_SetString(PyExc_RuntimeError, "internal error in tarsel_plenko");
        return nullptr;
    }
}

}  // namespace plenko::host
