#pragma once
// The batch path: a whole history through one evaluator, reading and writing
// contiguous buffers, with no Python work per bar.

#include <Python.h>

namespace plenko::host {

PyObject* compute_into(PyObject* module, PyObject* args);

// Several indicators over one history: the bars are checked once per block
// for all of them.
PyObject* compute_many_into(PyObject* module, PyObject* args);

}  // namespace plenko::host
