#pragma once
// The batch path of the indicators that read the reference series or the
// per-bar records (trades, order books, derivatives ticks, cross-sections).

#include <Python.h>

namespace plenko::host {

PyObject* compute_records_into(PyObject* module, PyObject* args);

}  // namespace plenko::host
