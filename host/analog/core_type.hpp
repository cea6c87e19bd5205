#pragma once
// `AnalogCore`, the native half of tarsel_plenko.AnalogIndex: the engine's
// analog index behind a lock, fed from numeric buffers. Every call releases
// the interpreter lock while the engine works; an instance may be used from
// any thread, searches running side by side and changes one at a time.

#include <Python.h>

namespace plenko::host {

// Creates the class; a new reference, or nullptr with an exception set.
PyObject* make_analog_core_type(PyObject* module);

}  // namespace plenko::host
