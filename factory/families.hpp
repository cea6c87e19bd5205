#pragma once
// The explicit list of indicator families the factory knows.

#include <vector>

#include "indicators/core/indicator_row.hpp"

namespace plenko {

void register_families(std::vector<IndicatorRow>& rows);

}  // namespace plenko
