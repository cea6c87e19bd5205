#pragma once
// Test-only entry points for cores of the cycles family whose internals the
// public surface cannot choose (the periodogram's table threshold).

#include <Python.h>

namespace plenko::host {

PyMethodDef* cycle_probe_methods();

}  // namespace plenko::host
