#include "host/common/signals.hpp"

#include <Python.h>

namespace plenko::host {

bool SignalCheck::check(void* self) {
    auto* s = static_cast<SignalCheck*>(self);
    if (s->holds_gil_) {
        s->raised_ = PyErr_CheckSignals() < 0;
    } else {
        // The calling thread's own state, saved when the lock was let go,
        // comes back for the check; the exception stays in it.
        const PyGILState_STATE held = PyGILState_Ensure();
        s->raised_ = PyErr_CheckSignals() < 0;
        PyGILState_Release(held);
    }
    return s->raised_;
}

}  // namespace plenko::host
