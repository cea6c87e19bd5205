#pragma once
// Running sums of the last n terms of K lanes (one ring of K-term entries)
// with the simple-average core's arithmetic, lane by lane:
// sum ← x + (sum − oldest), re-summed oldest to newest every 16·n entries;
// and an exact count of the non-zero terms of each lane in the window.
// Subtracting a departed term leaves rounding residue, so whether a lane's
// window sums to 0 is told by its count; a lane without a non-zero term sums
// to exactly 0, in tests and in formulas alike.

#include <array>
#include <cstddef>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/checked.hpp"

namespace plenko {

template <std::size_t K>
class CountedWindowSums {
public:
    using Terms = std::array<double, K>;

    explicit CountedWindowSums(std::size_t n) : ring_(n), nf_(static_cast<double>(n)), resum_every_(sat_mul(16, n)) {}

    void push(const Terms& x) {
        // The counts and the reset to 0 are selections, not branches: whether
        // a term is zero is data, and a branch on it mispredicts.
        if (auto oldest = ring_.push(x)) {
            for (std::size_t k = 0; k < K; ++k) {
                sum_[k] = x[k] + (sum_[k] - (*oldest)[k]);
                nonzero_[k] -= static_cast<std::size_t>((*oldest)[k] != 0.0);
            }
        } else {
            for (std::size_t k = 0; k < K; ++k) sum_[k] = x[k] + sum_[k];
        }
        for (std::size_t k = 0; k < K; ++k) nonzero_[k] += static_cast<std::size_t>(x[k] != 0.0);
        if (++since_resum_ >= resum_every_) resum();
        for (std::size_t k = 0; k < K; ++k) sum_[k] = nonzero_[k] == 0 ? 0.0 : sum_[k];
    }

    bool full() const { return ring_.full(); }
    std::size_t length() const { return ring_.length(); }
    // True when every term of lane k in the window is 0 (or the window is empty).
    bool all_zero(std::size_t k = 0) const { return nonzero_[k] == 0; }
    double sum(std::size_t k = 0) const { return sum_[k]; }
    // Sum over the window length; meaningful once full.
    double mean(std::size_t k = 0) const { return sum_[k] / nf_; }

private:
    void resum() {
        Terms s{};
        ring_.for_each([&](const Terms& t) {
            for (std::size_t k = 0; k < K; ++k) s[k] = s[k] + t[k];
        });
        sum_ = s;
        since_resum_ = 0;
    }

    RingWindow<Terms> ring_;
    double nf_;
    Terms sum_{};
    std::array<std::size_t, K> nonzero_{};
    std::size_t since_resum_ = 0;
    std::size_t resum_every_;
};

// One lane: the running sum of a single series.
class CountedWindowSum : public CountedWindowSums<1> {
public:
    using CountedWindowSums<1>::CountedWindowSums;
    using CountedWindowSums<1>::push;
    void push(double x) { CountedWindowSums<1>::push(Terms{x}); }
};

}  // namespace plenko
