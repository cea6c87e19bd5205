#pragma once
// Bars and features from Python arguments.

#include <Python.h>

#include "host/common/buffer.hpp"
#include "indicators/core/evaluator.hpp"
#include "plenko-core/schema/fingerprint_spec.hpp"

namespace plenko::host {

// The columns of a run of bars: time (int64 milliseconds), open, high, low,
// close (float64) and volume (float64 or None), all of one length.
struct BarsArg {
    HeldBuffer time, open, high, low, close, volume;

    // Reads six consecutive items of `args` starting at `first`. False with
    // a TypeError or ValueError set.
    bool read(PyObject* args, Py_ssize_t first);
    CandleColumns columns() const;
};

// A feature list as the Python layer passes it: tuples (kind, name,
// params, field) with kind "indicator", "price" or "microstructure"; for a
// price feature `name` is the price field. False with an exception set.
bool read_features(PyObject* list, std::vector<Feature>& out);

// "none", "z_score", "min_max", "window" / "cosine", "euclid", "dtw".
bool read_normalize(PyObject* obj, NormalizeMode& out);
bool read_metric(PyObject* obj, Metric& out);

}  // namespace plenko::host
