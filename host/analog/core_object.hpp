#pragma once
// The instance layout of AnalogCore and the one way its methods reach the
// engine: without the interpreter lock, under the instance's lock.

#include <Python.h>

#include <exception>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>

#include "host/common/buffer.hpp"
#include "host/common/raise.hpp"
#include "plenko-core/analog/analog_core.hpp"
#include "plenko-core/commands/allocation.hpp"

namespace plenko::host {

struct PyAnalogCore {
    PyObject_HEAD AnalogCore* core;  // owned
    std::shared_mutex* lock;         // searches share it, changes take it alone
    HeldBuffer* fingerprints;        // the restored fingerprints while the core reads them in place
};

inline PyAnalogCore* as_core(PyObject* self) { return reinterpret_cast<PyAnalogCore*>(self); }

// What a body run without the interpreter lock failed with.
enum class Failure { None, NoMemory, Internal };

// Runs body() without the interpreter lock, holding the instance's lock
// (exclusively for a change). The lock is taken only after the interpreter
// lock is let go, so a thread waiting for it never blocks one that needs the
// interpreter lock to finish. False with a Python exception set when the
// body threw.
template <bool Exclusive, class Body>
bool run_unlocked(PyAnalogCore* self, Body&& body) {
    Failure failure = Failure::None;
    std::string what;
    Py_BEGIN_ALLOW_THREADS;
    try {
        if constexpr (Exclusive) {
            std::unique_lock guard(*self->lock);
            body();
        } else {
            std::shared_lock guard(*self->lock);
            body();
        }
    } catch (const AllocationFailure& e) {
        failure = Failure::NoMemory;
        what = e.message();
    } catch (const std::bad_alloc&) {
        failure = Failure::NoMemory;
    } catch (const std::exception& e) {
        failure = Failure::Internal;
        what = e.what();
    } catch (...) {
        failure = Failure::Internal;
        what = "unknown C++ exception";
    }
    Py_END_ALLOW_THREADS;
    if (failure == Failure::NoMemory) {
        if (what.empty())
            PyErr_NoMemory();
        else
            raise_text(PyExc_MemoryError, what);
    }
    if (failure == Failure::Internal) raise_text(PyExc_RuntimeError, "internal error in the analog index: " + what);
    return failure == Failure::None;
}

// Once a change has copied restored fingerprints into memory of its own,
// the file view they came from is let go.
void drop_unused_view(PyAnalogCore* self);

// False with TypeError unless `args` holds exactly `want` items.
bool arg_count(PyObject* args, Py_ssize_t want, const char* method);

// Brings z_score and min_max statistics up to date after appends: the one
// extra pass a search may make. Returns with no lock held.
bool refresh_if_stale(PyAnalogCore* p);

// The methods (METH_VARARGS unless noted).
PyObject* core_fit(PyObject* self, PyObject* args) noexcept;
PyObject* core_append(PyObject* self, PyObject* args) noexcept;
PyObject* core_append_one(PyObject* self, PyObject* args) noexcept;
PyObject* core_replay(PyObject* self, PyObject* args) noexcept;
PyObject* core_restore(PyObject* self, PyObject* args) noexcept;
PyObject* core_export(PyObject* self, PyObject* args) noexcept;
PyObject* core_sizes(PyObject* self, PyObject*) noexcept;  // METH_NOARGS
PyObject* core_raw_query(PyObject* self, PyObject* args) noexcept;
PyObject* core_search(PyObject* self, PyObject* args) noexcept;
PyObject* core_ending_at(PyObject* self, PyObject* arg) noexcept;       // METH_O
PyObject* core_window_bars(PyObject* self, PyObject* arg) noexcept;     // METH_O
PyObject* core_ending_through(PyObject* self, PyObject* arg) noexcept;  // METH_O
PyObject* core_positions(PyObject* self, PyObject* args) noexcept;

}  // namespace plenko::host
