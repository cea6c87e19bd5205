#include "host/testing/engine_runner.hpp"

#include <string>

#include "host/common/guarded.hpp"
#include "host/common/python_text.hpp"
#include "host/common/raise.hpp"
#include "plenko-core/commands/engine.hpp"
#include "plenko-core/search/scan.hpp"
#include "plenko-core/search/worker_pool.hpp"

namespace plenko::host {

namespace {

// run_commands(spec, commands) -> list of response texts. ValueError with the
// engine's text when the specification is refused.
PyObject* run_commands(PyObject*, PyObject* args) {
    PyObject* spec_obj = nullptr;
    PyObject* commands_obj = nullptr;
    if (!PyArg_ParseTuple(args, "OO:run_commands", &spec_obj, &commands_obj)) return nullptr;
    return guarded([&]() -> PyObject* {
        std::string spec;
        if (!utf8_of(spec_obj, "spec", spec)) return nullptr;
        auto engine = create_engine(spec);
        if (!engine) {
            raise_value_error(engine.error().display());
            return nullptr;
        }
        const Py_ssize_t n = PySequence_Size(commands_obj);
        if (n < 0) return nullptr;
        PyObject* out = PyList_New(n);
        for (Py_ssize_t i = 0; out != nullptr && i < n; ++i) {
            PyObject* item = PySequence_GetItem(commands_obj, i);
            std::string cmd;
            const bool ok = item != nullptr && utf8_of(item, "command", cmd);
            Py_XDECREF(item);
            PyObject* text = ok ? str_from(run_command(**engine, cmd)) : nullptr;
            if (text == nullptr || PyList_SetItem(out, i, text) < 0) Py_CLEAR(out);
        }
        return out;
    });
}

// set_worker_threads(n): the scoring pool of this module's engine (0: default).
PyObject* set_worker_threads_py(PyObject*, PyObject* arg) {
    const Py_ssize_t n = PyLong_AsSsize_t(arg);
    if (n == -1 && PyErr_Occurred()) return nullptr;
    if (n < 0) {
        PyErr_SetString(PyExc_ValueError, "thread count must be >= 0");
        return nullptr;
    }
    set_worker_threads(static_cast<std::size_t>(n));
    Py_RETURN_NONE;
}

// set_pruning(on): whether matches prune candidates that cannot rank among
// the best (on by default); off scores every candidate to the end.
PyObject* set_pruning_py(PyObject*, PyObject* arg) {
    const int on = PyObject_IsTrue(arg);
    if (on < 0) return nullptr;
    set_pruning(on != 0);
    Py_RETURN_NONE;
}

// scan_tally() -> (scanned, finished): fingerprints scanned by matches and
// searches in this process, and those whose measure ran to the end.
PyObject* scan_tally_py(PyObject*, PyObject*) {
    const ScanTally t = scan_tally();
    return Py_BuildValue("(KK)", static_cast<unsigned long long>(t.scanned),
                         static_cast<unsigned long long>(t.finished));
}

PyMethodDef methods[] = {
    {"set_pruning", set_pruning_py, METH_O, "Turns the pruning of matches on or off."},
    {"scan_tally", scan_tally_py, METH_NOARGS, "(scanned, finished) fingerprint counts of every scan so far."},
    {"run_commands", run_commands, METH_VARARGS, "Creates an engine from spec and runs each command text on it."},
    {"set_worker_threads", set_worker_threads_py, METH_O, "Sets the scoring pool's size (0: default)."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyMethodDef* engine_runner_methods() { return methods; }

}  // namespace plenko::host
