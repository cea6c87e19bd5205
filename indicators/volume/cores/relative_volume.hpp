#pragma once
// The width of Equivolume and CandleVolume boxes: the candle's volume over
// the plain mean volume of the last n candles, or 0 when that mean is not
// above 0. A window without volume averages exactly 0 (an exact count, not
// the carried sum, tells it).

#include <cstddef>
#include <optional>

#include "indicators/volume/cores/counted_window_sum.hpp"

namespace plenko {

class RelativeVolume {
public:
    explicit RelativeVolume(std::size_t n) : volumes_(n) {}

    // The width once n volumes are held, else nothing.
    std::optional<double> update(double volume) {
        volumes_.push(volume);
        if (!volumes_.full()) return std::nullopt;
        const double mean = volumes_.mean();
        if (!(mean > 0.0)) return 0.0;
        return volume / mean;
    }
    std::size_t length() const { return volumes_.length(); }

private:
    CountedWindowSum volumes_;
};

}  // namespace plenko
