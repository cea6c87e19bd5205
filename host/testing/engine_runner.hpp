#pragma once
// The engine driven from the test module: the same engine code as the
// shipped module (the same static library), with the scoring pool's size
// under the tests' control.

#include <Python.h>

namespace plenko::host {

PyMethodDef* engine_runner_methods();

}  // namespace plenko::host
