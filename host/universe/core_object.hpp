#pragma once
// The instance layout of UniverseCore (one shard of a universe index) and
// the one way its methods reach the engine: without the interpreter lock,
// under the instance's lock.

#include <Python.h>

#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <vector>

#include "host/common/buffer.hpp"
#include "host/common/raise.hpp"
#include "plenko-core/universe/universe_shard.hpp"

namespace plenko::host {

struct PyUniverseCore {
    PyObject_HEAD
    UniverseShard* core;       // owned
    std::shared_mutex* lock;   // searches share it, changes take it alone
    // Per symbol: the restored fingerprints while the shard reads them in place.
    std::vector<std::unique_ptr<HeldBuffer>>* views;
};

inline PyUniverseCore* as_universe(PyObject* self) { return reinterpret_cast<PyUniverseCore*>(self); }

// Runs body() without the interpreter lock, holding the instance's lock
// (exclusively for a change), taken only once the interpreter lock is let
// go. False with a Python exception set when the body threw.
template <bool Exclusive, class Body>
bool run_unlocked(PyUniverseCore* self, Body&& body) {
    int failure = 0;  // 1: no memory, 2: internal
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
    } catch (const std::bad_alloc&) {
        failure = 1;
    } catch (const std::exception& e) {
        failure = 2;
        what = e.what();
    } catch (...) {
        failure = 2;
        what = "unknown C++ exception";
    }
    Py_END_ALLOW_THREADS;
    if (failure == 1) PyErr_NoMemory();
    if (failure == 2) raise_text(PyExc_RuntimeError, "internal error in the universe shard: " + what);
    return failure == 0;
}

// A symbol id of this shard (or, with `allow_next`, the next new one);
// false with IndexError otherwise.
bool read_symbol(PyUniverseCore* self, PyObject* obj, std::size_t& id, bool allow_next = false);

// Lets go of restored fingerprint files once their symbols hold copies.
void drop_unused_views(PyUniverseCore* self);

PyObject* shard_fit(PyObject* self, PyObject* args) noexcept;
PyObject* shard_append(PyObject* self, PyObject* args) noexcept;
PyObject* shard_needs_replay(PyObject* self, PyObject* arg) noexcept;  // METH_O
PyObject* shard_replay(PyObject* self, PyObject* args) noexcept;
PyObject* shard_set_stats(PyObject* self, PyObject* args) noexcept;
PyObject* shard_restore_stats(PyObject* self, PyObject* args) noexcept;
PyObject* shard_restore(PyObject* self, PyObject* args) noexcept;
PyObject* shard_sums(PyObject* self, PyObject* args) noexcept;
PyObject* shard_square_sums(PyObject* self, PyObject* args) noexcept;
PyObject* shard_stats(PyObject* self, PyObject* args) noexcept;
PyObject* shard_normalize(PyObject* self, PyObject* args) noexcept;
PyObject* shard_raw_query(PyObject* self, PyObject* args) noexcept;
PyObject* shard_search(PyObject* self, PyObject* args) noexcept;
PyObject* shard_sizes(PyObject* self, PyObject* arg) noexcept;  // METH_O
PyObject* shard_export(PyObject* self, PyObject* args) noexcept;
PyObject* shard_ending_at(PyObject* self, PyObject* args) noexcept;
PyObject* shard_fingerprint(PyObject* self, PyObject* args) noexcept;
PyObject* shard_end_positions(PyObject* self, PyObject* args) noexcept;

}  // namespace plenko::host
