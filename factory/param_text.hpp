#pragma once
// The catalogue's words for the values a parameter accepts, from its reader
// and its ParamInfo: "1 to 16,777,216", "≥ 1", "> 0", "in (0, 1]",
// "−2,147,483,648 to 2,147,483,647", "any number", followed by the row's further
// rule ("1 to 16,777,216, even").

#include <string>

#include "indicators/core/indicator_row.hpp"

namespace plenko {

std::string constraint_text(ParamKind kind, const ParamInfo& info);

}  // namespace plenko
