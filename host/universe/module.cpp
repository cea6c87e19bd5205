// Module `tarsel_plenko._universe`: the native shard behind
// tarsel_plenko.UniverseIndex, and the size of the engine's worker pool
// (a Dask worker gives its scoring as many threads as it has).
#include <Python.h>

#include "host/universe/core_type.hpp"
#include "plenko-core/search/worker_pool.hpp"
#include "plenko-core/universe/exact_sum.hpp"

namespace plenko::host {

namespace {

// set_threads(n): the engine's pool gets n participants (0: one per
// processor the process may run on). Waits for running native work.
PyObject* set_threads(PyObject*, PyObject* arg) noexcept {
    const std::size_t n = PyLong_AsSize_t(arg);
    if (n == static_cast<std::size_t>(-1) && PyErr_Occurred()) return nullptr;
    Py_BEGIN_ALLOW_THREADS;
    set_worker_threads(n);
    Py_END_ALLOW_THREADS;
    Py_RETURN_NONE;
}

PyObject* threads(PyObject*, PyObject*) noexcept {
    std::size_t n = 0;
    Py_BEGIN_ALLOW_THREADS;
    n = participants(worker_pool());
    Py_END_ALLOW_THREADS;
    return PyLong_FromSize_t(n);
}

PyMethodDef module_methods[] = {
    {"set_threads", set_threads, METH_O,
     "set_threads(n)\n--\n\nThe engine's worker pool gets n participants (0: one per processor)."},
    {"threads", threads, METH_NOARGS, "threads()\n--\n\nParticipants of the engine's worker pool."},
    {nullptr, nullptr, 0, nullptr},
};

int module_exec(PyObject* module) {
    PyObject* type = make_universe_core_type(module);
    if (type == nullptr) return -1;
    if (PyModule_AddObject(module, "UniverseCore", type) < 0) {
        Py_DECREF(type);
        return -1;
    }
    if (PyModule_AddIntConstant(module, "LIMBS", static_cast<long>(ExactSum::kLimbs)) < 0) return -1;
    return 0;
}

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
    {0, nullptr},
};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "_universe",
    "The native shard of a universe index: many symbols' windows, exact statistics, one search.",
    0,
    module_methods,
    module_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

}  // namespace plenko::host

PyMODINIT_FUNC PyInit__universe(void) { return PyModuleDef_Init(&plenko::host::module_def); }
