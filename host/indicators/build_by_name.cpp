/*
 * Parses the Python name and parameters, asks the factory for an evaluator and fills `out`; a
 * factory failure becomes a ValueError carrying the factory's text.
 */
#include "host/indicators/build_by_name.hpp"

#include <vector>

#include "factory/factory.hpp"
#include "host/common/python_text.hpp"
#include "host/common/raise.hpp"
#include "host/indicators/values.hpp"

namespace plenko::host {

bool build_by_name(PyObject* name_obj, PyObject* params_obj, BuiltIndicator& out) {
    std::string name;
    if (!utf8_of(name_obj, "name", name)) return false;
    std::vector<double> params;
    if (!doubles_of(params_obj, "params", params)) return false;
    auto built = build_evaluator(name, params);
    if (!built) {
        raise_value_error(built.error().text());
        return false;
    }
    const IndicatorRow* row = find_row(name);
    out.evaluator = std::move(*built);
    // A name with no row keeps the text as given, and its input kind falls back to Close.
    out.name = row != nullptr ? std::string(row->name) : name;
    out.input = row != nullptr ? row->input : InputKind::Close;
    return true;
}

}  // namespace plenko::host
