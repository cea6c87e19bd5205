#pragma once
// The window-length check over several lengths, in parameter order: the first
// failing length decides the error (zero, then the MAX_PERIOD bound, for each
// length before the next).

#include <cstddef>
#include <initializer_list>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"

namespace plenko {

inline Expected<void, IndicatorError> check_periods(std::initializer_list<std::size_t> periods) {
    for (const std::size_t n : periods) {
        if (auto ok = check_period(n); !ok) return ok;
    }
    return {};
}

}  // namespace plenko
