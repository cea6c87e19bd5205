#pragma once
// The four Laguerre stages of damping γ: L0 = (1 − γ)x + γ·L0',
// L1 = −γ·L0 + L0' + γ·L1', L2 = −γ·L1 + L1' + γ·L2', L3 = −γ·L2 + L2' + γ·L3'
// (primes: the previous values). The first input sets all four to x.

namespace plenko {

class LaguerreStages {
public:
    bool started() const { return started_; }
    double l0() const { return l0_; }
    double l1() const { return l1_; }
    double l2() const { return l2_; }
    double l3() const { return l3_; }

    void start(double x) {
        l0_ = l1_ = l2_ = l3_ = x;
        started_ = true;
    }

    void advance(double x, double gamma) {
        const double l0 = (1.0 - gamma) * x + gamma * l0_;
        const double l1 = -gamma * l0 + l0_ + gamma * l1_;
        const double l2 = -gamma * l1 + l1_ + gamma * l2_;
        const double l3 = -gamma * l2 + l2_ + gamma * l3_;
        l0_ = l0;
        l1_ = l1;
        l2_ = l2;
        l3_ = l3;
    }

private:
    double l0_ = 0.0;
    double l1_ = 0.0;
    double l2_ = 0.0;
    double l3_ = 0.0;
    bool started_ = false;
};

}  // namespace plenko
