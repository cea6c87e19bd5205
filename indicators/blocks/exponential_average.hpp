#pragma once
// Exponential moving average of length n, seeded with the plain mean of the
// first n values; afterwards value = fma(alpha, x, beta * value).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/core/batch_run.hpp"

namespace plenko {

class ExponentialAverage {
public:
    explicit ExponentialAverage(std::size_t n)
        : n_(n), alpha_(2.0 / (static_cast<double>(n) + 1.0)), beta_(1.0 - alpha_) {}

    std::optional<double> update(double x) {
        if (!seeded_) {
            sum_ = sum_ + x;
            ++count_;
            if (count_ < n_) return std::nullopt;
            value_ = sum_ / static_cast<double>(n_);
            seeded_ = true;
            return value_;
        }
        value_ = next(x, value_);
        return value_;
    }

    // The seeded update on a value kept by a batch loop (resume() hands it back).
    double next(double x, double value) const { return std::fma(alpha_, x, beta_ * value); }

    // update over x[0..count), each result written to value[i] and has[i].
    void update_run(const double* x, std::size_t count, double* value, std::uint8_t* has) {
        std::size_t i = warm_up(
            count, [&] { return seeded_; }, [&](std::size_t k) { write_result(value, has, k, update(x[k])); });
        double v = value_;
        std::fill(has + i, has + count, std::uint8_t{1});  // apart: a byte store may alias the loop's state
        for (; i < count; ++i) {
            v = next(x[i], v);
            value[i] = v;
        }
        value_ = v;
    }

    // For a batch loop that ran the seeded update on a copy of value().
    void resume(double value) { value_ = value; }

    bool ready() const { return seeded_; }
    double value() const { return value_; }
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
