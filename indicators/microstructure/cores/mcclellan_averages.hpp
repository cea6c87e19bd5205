#pragma once
// The McClellan oscillator's two averages of the net advance ratio
// net = (A − D)/(A + D) × 1000 (denominator 1 when A + D is 0): both start at
// the first net, then avg ← avg + α·(net − avg) with α = 0.1 (fast) and 0.05
// (slow). The oscillator is fast − slow.

#include "indicators/microstructure/cores/breadth_counts.hpp"

namespace plenko::microstructure {

class McClellanAverages {
public:
    // The oscillator after this cross-section.
    double update(const BreadthCounts& c) {
        const double net = over_or_one(c.advancers - c.decliners, c.advancers + c.decliners) * 1000.0;
        if (!started_) {
            fast_ = net;
            slow_ = net;
            started_ = true;
        } else {
            fast_ = fast_ + 0.1 * (net - fast_);
            slow_ = slow_ + 0.05 * (net - slow_);
        }
        return fast_ - slow_;
    }

private:
    double fast_ = 0.0;
    double slow_ = 0.0;
    bool started_ = false;
};

}  // namespace plenko::microstructure
