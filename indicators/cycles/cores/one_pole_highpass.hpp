#pragma once
// One-pole high-pass filter: HP = (1 − α/2)(x − x1) + (1 − α)·HP_prev once an
// earlier input exists, 0 on the first. Of period P, ω = 2π/P and
// α = (sin ω + cos ω − 1)/cos ω; a roofing stage may also fix α directly.
// The next value can be looked at before it is taken, so that a caller can
// refuse a non-finite one and keep the filter as it was.

#include <cmath>

namespace plenko {

class OnePoleHighpass {
public:
    static OnePoleHighpass of_period(double period) {
        const double w = 6.283185307179586 / period;
        return OnePoleHighpass((std::sin(w) + std::cos(w) - 1.0) / std::cos(w));
    }
    static OnePoleHighpass of_alpha(double alpha) { return OnePoleHighpass(alpha); }

    // The value x would give, without taking it.
    double next(double x) const { return has_input_ ? k_diff_ * (x - x1_) + k_prev_ * hp_ : 0.0; }

    // Takes x with the value next(x) returned.
    void take(double x, double hp) {
        x1_ = x;
        hp_ = hp;
        has_input_ = true;
    }

    double update(double x) {
        const double hp = next(x);
        take(x, hp);
        return hp;
    }

private:
    explicit OnePoleHighpass(double alpha) : k_diff_(1.0 - alpha / 2.0), k_prev_(1.0 - alpha) {}

    double k_diff_;  // 1 − α/2
    double k_prev_;  // 1 − α
    double x1_ = 0.0;
    double hp_ = 0.0;
    bool has_input_ = false;
};

}  // namespace plenko
