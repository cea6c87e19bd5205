#pragma once
// The constructor checks the pair members share: a lower bound with the
// member's own message, then the window-length bound.

#include <cstddef>
#include <string_view>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"

namespace plenko::pair {

// n ≥ least, else `message`; then n ≤ MAX_PERIOD.
inline Expected<void, IndicatorError> at_least(std::size_t n, std::size_t least, std::string_view message) {
    if (n < least) return unexpected(IndicatorError::invalid_period(message));
    if (n > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    return {};
}

// The bound on a least-squares system of k unknowns: its k·k sums may not
// exceed MAX_PERIOD values, however the window length was bounded.
inline Expected<void, IndicatorError> system_fits(std::size_t k) {
    const std::size_t limit = 4096;  // 4096·4096 = MAX_PERIOD
    if (k > limit) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    return {};
}

}  // namespace plenko::pair
