#pragma once
// The percentage price oscillator 100·(EMA_fast − EMA_slow)/EMA_slow of the
// closes, exactly 0 when the slow average is 0, and its parameter checks:
// each length's zero test, fast ≥ slow after slow's zero test and before
// slow's MAX_PERIOD test. Shared by Ppo and PpoHistogram.

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/momentum/cores/maybe.hpp"

namespace plenko {

inline Expected<void, IndicatorError> check_ppo_periods(std::size_t fast, std::size_t slow) {
    if (auto ok = check_period(fast); !ok) return ok;
    if (slow == 0) return unexpected(IndicatorError::zero_period());
    if (fast >= slow) return unexpected(IndicatorError::invalid_period("PPO fast period must be < slow period"));
    return check_period(slow);
}

class PercentagePrice {
public:
    PercentagePrice(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}

    std::optional<double> update(double close) {
        const Maybe f = maybe(fast_.update(close));
        const Maybe s = maybe(slow_.update(close));
        if (!f.has || !s.has) return std::nullopt;
        if (s.value == 0.0) return 0.0;
        return 100.0 * (f.value - s.value) / s.value;
    }

    std::size_t slow_length() const { return slow_.length(); }

private:
    ExponentialAverage fast_;
    ExponentialAverage slow_;
};

}  // namespace plenko
