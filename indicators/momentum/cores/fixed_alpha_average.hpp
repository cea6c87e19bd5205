#pragma once
// An exponential average whose factor is given rather than derived from its
// seed length: seeded with the plain mean of the first n values, then
// value = fma(alpha, x, beta·value) with beta = 1 − alpha. MacdFix's two
// averages (0.15 over 12, 0.075 over 26) are of this kind.

#include <cmath>
#include <cstddef>
#include <optional>

namespace plenko {

class FixedAlphaAverage {
public:
    FixedAlphaAverage(std::size_t n, double alpha) : n_(n), alpha_(alpha), beta_(1.0 - alpha) {}

    std::optional<double> update(double x) {
        if (!seeded_) {
            sum_ = sum_ + x;
            if (++count_ < n_) return std::nullopt;
            value_ = sum_ / static_cast<double>(n_);
            seeded_ = true;
            return value_;
        }
        value_ = std::fma(alpha_, x, beta_ * value_);
        return value_;
    }

    std::size_t length() const { return n_; }

private:
    std::size_t n_;
    double alpha_;
    double beta_;
    double sum_ = 0.0;
    std::size_t count_ = 0;
    double value_ = 0.0;
    bool seeded_ = false;
};

}  // namespace plenko
