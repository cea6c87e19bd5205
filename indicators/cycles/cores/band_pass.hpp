#pragma once
// Band-pass filter of period P and bandwidth δ: β = cos(2π/P),
// γ = 1/cos(4π·δ/P), α = γ − √(γ² − 1). Once two earlier inputs exist,
// BP = 0.5(1 − α)(x − x2) + β(1 + α)·BP1 − α·BP2; 0 before that. A bandwidth
// above P/8 makes the recursion unstable; it is kept as it is.

#include <cmath>
#include <cstddef>

namespace plenko {

class BandPass {
public:
    BandPass(double period, double delta) {
        const double beta = std::cos(6.283185307179586 / period);
        const double gamma = 1.0 / std::cos(12.566370614359172 * delta / period);
        const double alpha = gamma - std::sqrt(gamma * gamma - 1.0);
        k_diff_ = 0.5 * (1.0 - alpha);
        k_1_ = beta * (1.0 + alpha);
        k_2_ = alpha;
    }

    double update(double x) {
        double bp = 0.0;
        if (inputs_ >= 2)
            bp = k_diff_ * (x - x2_) + k_1_ * bp1_ - k_2_ * bp2_;
        else
            ++inputs_;
        x2_ = x1_;
        x1_ = x;
        bp2_ = bp1_;
        bp1_ = bp;
        return bp;
    }

private:
    double k_diff_;  // 0.5(1 − α)
    double k_1_;     // β(1 + α)
    double k_2_;     // α
    double x1_ = 0.0;
    double x2_ = 0.0;
    double bp1_ = 0.0;
    double bp2_ = 0.0;
    std::size_t inputs_ = 0;  // counts up to 2
};

}  // namespace plenko
