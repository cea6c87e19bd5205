// What nearly every indicator translation unit parses: the standard headers
// and the registration row with the adapters behind it. The build
// precompiles it once for the indicator library (PLENKO_PRECOMPILED_HEADERS),
// which halves the time of a clean build; sources still include what they
// use, so they build the same without it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "indicators/core/indicator_row.hpp"
