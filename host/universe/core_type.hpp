#pragma once
#include <Python.h>

namespace plenko::host {

// The UniverseCore type, for the module to add.
PyObject* make_universe_core_type(PyObject* module);

}  // namespace plenko::host
