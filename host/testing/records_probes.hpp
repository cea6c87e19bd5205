#pragma once
// Test-only entry point that feeds an indicator built by name whole bars
// with their records (reference, trades, order book, derivatives,
// cross-section), converted exactly as the indicator module converts them.

#include <Python.h>

namespace plenko::host {

PyMethodDef* records_probe_methods();

}  // namespace plenko::host
