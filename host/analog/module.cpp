// Module `tarsel_plenko._analog`: the native analog index behind
// tarsel_plenko.AnalogIndex.
#include <Python.h>

#include "host/analog/core_type.hpp"
#include "plenko-core/search/scan.hpp"

namespace plenko::host {

namespace {

// scan_tally() -> (scanned, finished): windows scanned by searches in this
// process and those whose measure ran to the end (dtw abandons the others),
// for benchmarks.
PyObject* scan_tally_py(PyObject*, PyObject*) {
    const ScanTally t = scan_tally();
    return Py_BuildValue("(KK)", static_cast<unsigned long long>(t.scanned),
                         static_cast<unsigned long long>(t.finished));
}

PyMethodDef module_methods[] = {
    {"scan_tally", scan_tally_py, METH_NOARGS, "(scanned, finished): windows scanned by searches, and finished."},
    {nullptr, nullptr, 0, nullptr},
};

int module_exec(PyObject* module) {
    PyObject* type = make_analog_core_type(module);
    if (type == nullptr) return -1;
    if (PyModule_AddObject(module, "AnalogCore", type) < 0) {
        Py_DECREF(type);
        return -1;
    }
    return PyModule_AddFunctions(module, module_methods);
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
