#pragma once
// Population moments of two equally long sequences in two passes: each mean
// is summed oldest to newest and divided by the count (a sequence of equal
// values is its own mean, so its deviations, and its variance, are exactly
// 0), then the deviation products are summed in the same order and divided
// by the count.

#include <cmath>
#include <cstddef>

namespace plenko::pair {

struct TwoPassMoments {
    double var_a = 0.0;
    double var_b = 0.0;
    double cov = 0.0;

    // cov/√(var_a·var_b) clamped to [−1, 1]; 0 when a variance is 0.
    double correlation() const {
        const double product = var_a * var_b;
        if (product == 0.0) return 0.0;
        const double r = cov / std::sqrt(product);
        if (r > 1.0) return 1.0;
        if (r < -1.0) return -1.0;
        return r;
    }
};

// Mean of a(0) … a(count − 1); the first value itself when all are equal.
template <class A>
double sequence_mean(std::size_t count, A a) {
    const double first = a(0);
    double sum = 0.0;
    bool equal = true;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = a(i);
        sum = sum + v;
        equal = equal && v == first;
    }
    return equal ? first : sum / static_cast<double>(count);
}

// a and b are callables giving the i-th value, i = 0 the oldest.
template <class A, class B>
TwoPassMoments two_pass_moments(std::size_t count, A a, B b) {
    const double ma = sequence_mean(count, a);
    const double mb = sequence_mean(count, b);
    double saa = 0.0;
    double sbb = 0.0;
    double sab = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double da = a(i) - ma;
        const double db = b(i) - mb;
        saa = saa + da * da;
        sbb = sbb + db * db;
        sab = sab + da * db;
    }
    const double c = static_cast<double>(count);
    return {saa / c, sbb / c, sab / c};
}

}  // namespace plenko::pair
