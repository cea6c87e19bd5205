#pragma once
// The running total of up volume minus down volume since the first
// cross-section, behind both the advance/decline volume line and the
// cumulative volume index.

#include "indicators/microstructure/cores/breadth_counts.hpp"

namespace plenko::microstructure {

class VolumeLine {
public:
    double update(const BreadthCounts& c) {
        total_ = total_ + (c.up_volume - c.down_volume);
        return total_;
    }

private:
    double total_ = 0.0;
};

}  // namespace plenko::microstructure
