/*
 * Exposes the autocorrelation periodogram core to tests with a table limit the caller chooses.
 * periodogram checks its integer settings, reads the closes through doubles_of, feeds them in
 * order through one core and returns each bar's value (NaN where the core gave none) together with
 * the core's uses_tables flag. cycle_probe_methods hands the table to the test module, which
 * registers it.
 */
#include "host/testing/cycle_probes.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "host/common/guarded.hpp"
#include "host/indicators/values.hpp"
#include "indicators/cycles/cores/autocorrelation_periodogram.hpp"

namespace plenko::host {

namespace {

// periodogram(closes, min_period, max_period, table_limit)
//   -> (list of values, NaN where none; whether the cos/sin tables were used)
PyObject* periodogram_probe(PyObject*, PyObject* args) {
    PyObject* closes_obj = nullptr;
    Py_ssize_t min_period = 0;
    Py_ssize_t max_period = 0;
    Py_ssize_t table_limit = 0;
    if (!PyArg_ParseTuple(args, "Onnn:periodogram", &closes_obj, &min_period, &max_period, &table_limit)) {
        return nullptr;
    }
    // Checked before any conversion: min_period 2 with max_period 2 is refused, while 2, 3 and
    // table_limit 0 pass.
    if (min_period < 1 || max_period <= min_period || table_limit < 0) {
        PyErr_SetString(PyExc_ValueError, "need 1 <= min_period < max_period and table_limit >= 0");
        return nullptr;
    }
    return guarded([&]() -> PyObject* {
        std::vector<double> closes;
        if (!doubles_of(closes_obj, "closes", closes)) return nullptr;
        AutocorrelationPeriodogramCore core(static_cast<std::size_t>(min_period), static_cast<std::size_t>(max_period),
                                            static_cast<std::size_t>(table_limit));
        PyObject* values = PyList_New(static_cast<Py_ssize_t>(closes.size()));
        if (values == nullptr) return nullptr;
        for (std::size_t i = 0; i < closes.size(); ++i) {
            const auto v = core.update(closes[i]);
            PyObject* f = PyFloat_FromDouble(v ? *v : std::numeric_limits<double>::quiet_NaN());
            // A failed float or insert drops the whole list so no partial result escapes.
            if (f == nullptr || PyList_SetItem(values, static_cast<Py_ssize_t>(i), f) < 0) {
                Py_DECREF(values);
                return nullptr;
            }
        }
        // "N" hands the list's reference to the tuple and "O" adds one to the bool singleton.
        return Py_BuildValue("(NO)", values, core.uses_tables() ? Py_True : Py_False);
    });
}

PyMethodDef methods[] = {
    {"periodogram", periodogram_probe, METH_VARARGS,
     "The autocorrelation periodogram core with a chosen table threshold."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyMethodDef* cycle_probe_methods() { return methods; }

}  // namespace plenko::host
