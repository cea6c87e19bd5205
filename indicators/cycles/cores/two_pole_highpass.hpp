#pragma once
// Two-pole high-pass filter of period P: ω = 4.442212012175967/P,
// α = (sin ω + cos ω − 1)/cos ω and, once two earlier inputs exist,
// HP = (1 − α/2)²·(x − 2x1 + x2) + 2(1 − α)·HP1 − (1 − α)²·HP2;
// 0 on the first two inputs. The constant is not the super smoother's
// 4.442882938158366: the two filters are tuned independently.

#include <cmath>
#include <cstddef>

namespace plenko {

class TwoPoleHighpass {
public:
    explicit TwoPoleHighpass(double period) {
        const double w = 4.442212012175967 / period;
        const double s = std::sin(w);
        const double c = std::cos(w);
        const double alpha = (s + c - 1.0) / c;
        const double half = 1.0 - alpha / 2.0;
        const double keep = 1.0 - alpha;
        k_diff_ = half * half;
        k_1_ = 2.0 * keep;
        k_2_ = keep * keep;
    }

    double update(double x) {
        double hp = 0.0;
        if (inputs_ >= 2)
            hp = k_diff_ * (x - 2.0 * x1_ + x2_) + k_1_ * hp1_ - k_2_ * hp2_;
        else
            ++inputs_;
        x2_ = x1_;
        x1_ = x;
        hp2_ = hp1_;
        hp1_ = hp;
        return hp;
    }

private:
    double k_diff_;  // (1 − α/2)²
    double k_1_;     // 2(1 − α)
    double k_2_;     // (1 − α)²
    double x1_ = 0.0;
    double x2_ = 0.0;
    double hp1_ = 0.0;  // the outputs before the first full step are 0
    double hp2_ = 0.0;
    std::size_t inputs_ = 0;  // counts up to 2
};

}  // namespace plenko
