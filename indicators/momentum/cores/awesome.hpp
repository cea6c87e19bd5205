#pragma once
// The awesome oscillator SMA_fast(m) − SMA_slow(m) of the candle midpoints
// m = (high + low)/2 (overflow-safe), from the bar on which both averages
// are ready. Shared by AwesomeOscillator, AcceleratorOscillator and
// AwesomeOscillatorHistogram.

#include <algorithm>
#include <cstddef>
#include <optional>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

class Awesome {
public:
    Awesome(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}

    std::optional<double> update(const Candle& c) {
        const double m = safe_midpoint(c.high, c.low);
        const Maybe f = fast_.update(m);
        const Maybe s = slow_.update(m);
        if (!f.has || !s.has) return std::nullopt;
        return f.value - s.value;
    }

    // The bar of the first value: the longer of the two lengths.
    std::size_t warmup_period() const { return std::max(fast_.length(), slow_.length()); }

private:
    WindowSum fast_;
    WindowSum slow_;
};

}  // namespace plenko
