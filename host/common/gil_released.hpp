#pragma once
// Scope guard for native work that touches no Python object: other threads
// run Python meanwhile.

#include <Python.h>

namespace plenko::host {

// Runs without the GIL; takes it back however the scope is left.
class GilReleased {
public:
    GilReleased() : state_(PyEval_SaveThread()) {}
    GilReleased(const GilReleased&) = delete;
    GilReleased& operator=(const GilReleased&) = delete;
    ~GilReleased() { PyEval_RestoreThread(state_); }

private:
    PyThreadState* state_;
};

}  // namespace plenko::host
