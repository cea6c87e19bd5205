#pragma once
// Building an indicator from Python arguments: the name as str, the
// positional parameters as a sequence of numbers. Every failure is raised
// (TypeError for the wrong argument type, ValueError with the factory's text).

#include <Python.h>

#include <memory>
#include <string>

#include "indicators/core/evaluator.hpp"
#include "indicators/core/input_kind.hpp"

namespace plenko::host {

struct BuiltIndicator {
    std::unique_ptr<Evaluator> evaluator;
    std::string name;  // the registered name (an alias resolved to its target)
    InputKind input = InputKind::Close;
};

// False with a Python exception set when it cannot be built.
bool build_by_name(PyObject* name_obj, PyObject* params_obj, BuiltIndicator& out);

}  // namespace plenko::host
