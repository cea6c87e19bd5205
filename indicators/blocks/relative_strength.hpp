#pragma once
// Wilder's relative strength over n changes. The first input only records the
// previous value; each later one gives gain = max(change, 0) and
// loss = max(−change, 0). The first n gains and losses are averaged plainly
// (their in-order sum divided by n, first value with the (n + 1)-th input);
// afterwards G ← fma(G, n − 1, gain)·(1/n) and likewise L, with the
// reciprocal stored once. The value is 100·(G/(G + L)), the ratio formed
// first so that it stays within [0, 100] and a series that only rises reads
// exactly 100; it is exactly 50 when G + L is 0.
//
// Shared by the momentum family (Rsi and the indicators built on it) and by
// the pair family. A member that forms its changes another way (over m bars,
// say) feeds them through add_change.

#include <cmath>
#include <cstddef>
#include <optional>

namespace plenko {

class RelativeStrength {
public:
    explicit RelativeStrength(std::size_t n)
        : n_(n),
          nf_(static_cast<double>(n)),
          n_minus_1_(static_cast<double>(n) - 1.0),
          reciprocal_(1.0 / static_cast<double>(n)) {}

    std::optional<double> update(double x) {
        if (!has_previous_) {
            previous_ = x;
            has_previous_ = true;
            return std::nullopt;
        }
        const double change = x - previous_;
        previous_ = x;
        return add_change(change);
    }

    // One change formed by the caller.
    std::optional<double> add_change(double change) {
        const double gain = change > 0.0 ? change : 0.0;
        const double loss = -change > 0.0 ? -change : 0.0;
        if (!ready_) {
            gain_sum_ = gain_sum_ + gain;
            loss_sum_ = loss_sum_ + loss;
            if (++count_ < n_) return std::nullopt;
            gain_ = gain_sum_ / nf_;
            loss_ = loss_sum_ / nf_;
            ready_ = true;
            return value();
        }
        gain_ = std::fma(gain_, n_minus_1_, gain) * reciprocal_;
        loss_ = std::fma(loss_, n_minus_1_, loss) * reciprocal_;
        return value();
    }

    // Meaningful once ready.
    double value() const {
        const double total = gain_ + loss_;
        if (total == 0.0) return 50.0;
        return 100.0 * (gain_ / total);
    }

    bool ready() const { return ready_; }
    double average_gain() const { return gain_; }
    double average_loss() const { return loss_; }
    std::size_t length() const { return n_; }

private:
    std::size_t n_;
    double nf_;
    double n_minus_1_;
    double reciprocal_;
    double previous_ = 0.0;
    bool has_previous_ = false;
    double gain_sum_ = 0.0;
    double loss_sum_ = 0.0;
    std::size_t count_ = 0;
    double gain_ = 0.0;
    double loss_ = 0.0;
    bool ready_ = false;
};

}  // namespace plenko
