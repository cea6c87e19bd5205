// Module `_plenko_testing`: test-only entry points, built only when the build
// asks for them (PLENKO_TEST_HOOKS) and never installed with the package.
// It links the same static libraries as the shipped modules.

#include <Python.h>

#include "host/testing/cycle_probes.hpp"
#include "host/testing/engine_runner.hpp"
#include "host/testing/probes.hpp"

namespace plenko::host {

namespace {

int module_exec(PyObject* module) {
    if (PyModule_AddFunctions(module, probe_methods()) < 0) return -1;
    if (PyModule_AddFunctions(module, cycle_probe_methods()) < 0) return -1;
    return PyModule_AddFunctions(module, engine_runner_methods());
}

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
    {0, nullptr},
};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "_plenko_testing",
    "Test hooks: building blocks, parameter readers, adapters and the engine with a chosen pool size.",
    0,
    nullptr,
    module_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

}  // namespace plenko::host

PyMODINIT_FUNC PyInit__plenko_testing(void) { return PyModuleDef_Init(&plenko::host::module_def); }
