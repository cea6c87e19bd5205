// Module `tarsel_plenko._analog`: the native analog index behind
// tarsel_plenko.AnalogIndex.
#include <Python.h>

#include "host/analog/core_type.hpp"

namespace plenko::host {

namespace {

int module_exec(PyObject* module) {
    PyObject* type = make_analog_core_type(module);
    if (type == nullptr) return -1;
    if (PyModule_AddObject(module, "AnalogCore", type) < 0) {
        Py_DECREF(type);
        return -1;
    }
    return 0;
}

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
    {0, nullptr},
};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "_analog",
    "The native analog index: fingerprints of every window of a bar history, fed from arrays.",
    0,
    nullptr,
    module_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

}  // namespace plenko::host

PyMODINIT_FUNC PyInit__analog(void) { return PyModuleDef_Init(&plenko::host::module_def); }
