#pragma once
// The checks the histogram members share: a window length and a bin count,
// neither 0. The window has no upper bound (its ring grows with the
// candles); the bin count is bounded by MAX_PERIOD, since a histogram of B
// bins is rebuilt on every bar.

#include <cstddef>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"

namespace plenko {

inline Expected<void, IndicatorError> check_window_and_bins(std::size_t window, std::size_t bins) {
    if (window == 0 || bins == 0) return unexpected(IndicatorError::zero_period());
    return {};
}

inline Expected<void, IndicatorError> check_bin_bound(std::size_t bins) {
    if (bins > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    return {};
}

}  // namespace plenko
