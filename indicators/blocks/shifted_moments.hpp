#pragma once
// Power sums of the last n values about a shift K: S1 = Σ(x − K), S2 = Σ(x − K)²
// and, with Order 4, S3 and S4. Evicting and admitting a value costs O(1).
// Every n accepted values (the first time exactly when the window fills) K
// moves to the window mean and the sums are recomputed from the window, so
// the running sums stay small and well conditioned however far the series
// drifts from its first value.
//
// A window of n identical values is recognised exactly (by the length of the
// run of equal values ending at the newest one): between recentrings the sums
// carry rounding residue from values already gone, and on a flat window that
// residue alone would pose as a tiny spread, enough to blow skewness and
// kurtosis up to 1e8 and beyond.
//
// Shared by the moment members (Variance, StdDev, ZScore, Skewness, …) and
// by any family that needs a rolling mean and variance with this exact
// rounding behaviour.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "indicators/blocks/ring_window.hpp"

namespace plenko {

template <int Order = 2>
class ShiftedMoments {
    static_assert(Order == 2 || Order == 4, "power sums are kept up to the square or the fourth power");

public:
    explicit ShiftedMoments(std::size_t n) : ring_(n), nf_(static_cast<double>(n)) {}

    void push(double x) {
        if (run_ > 0 && x == ring_.newest()) {
            if (run_ < ring_.length()) ++run_;
        } else {
            run_ = 1;
        }
        if (auto gone = ring_.push(x)) remove(*gone - k_);
        if (!has_shift_) {
            k_ = x;
            has_shift_ = true;
        }
        add(x - k_);
        if (++since_recentre_ == ring_.length()) recentre();
    }

    bool full() const { return ring_.full(); }
    std::size_t length() const { return ring_.length(); }
    const RingWindow<double>& window() const { return ring_; }
    double shift() const { return k_; }
    double newest() const { return ring_.newest(); }
    // True when the full window holds n equal values.
    bool constant() const { return run_ == ring_.length(); }

    // The following are meaningful once the window is full.
    double m1() const { return s1_ / nf_; }
    double m2() const { return s2_ / nf_; }
    double m3() const requires(Order == 4) { return s3_ / nf_; }
    double m4() const requires(Order == 4) { return s4_ / nf_; }
    double mean() const { return mean_of(constant(), ring_.newest(), k_, s1_, nf_); }
    // Population variance m2 − m1², clamped below at 0 against rounding.
    double variance() const { return variance_of(constant(), s1_, s2_, nf_); }
    double std_dev() const { return std::sqrt(variance()); }
    // Sample variance (S2 − n·m²) / (n − 1) with m = S1 / n; m·m is rounded
    // first and the product with n is fused into the subtraction.
    double sample_variance() const {
        if (constant()) return 0.0;
        const double a = m1();
        const double v = std::fma(-nf_, a * a, s2_) / (nf_ - 1.0);
        return v > 0.0 ? v : 0.0;
    }

    // The window's mean and variance from its sums (see mean and variance).
    static double mean_of(bool constant, double newest, double k, double s1, double nf) {
        return constant ? newest : k + s1 / nf;
    }
    static double variance_of(bool constant, double s1, double s2, double nf) {
        if (constant) return 0.0;
        const double a = s1 / nf;
        const double v = s2 / nf - a * a;
        return v > 0.0 ? v : 0.0;
    }

    // The state of a full window held by a batch loop, in registers: push(x)
    // is the class's push once the window is full. Taken with steady(),
    // handed back with resume(); no push in between.
    struct Steady {
        RingWindow<double>::Cursor ring;
        double nf;
        double k;
        double s1, s2, s3, s4;
        double newest;
        std::size_t since;
        std::size_t run;

        [[gnu::always_inline]] void push(double x) {
            run = x == newest ? (run < ring.n ? run + 1 : run) : 1;
            newest = x;
            const double d0 = ring.exchange(x) - k;
            s1 = s1 - d0;
            const double d02 = d0 * d0;
            s2 = s2 - d02;
            if constexpr (Order == 4) {
                const double d03 = d02 * d0;
                s3 = s3 - d03;
                s4 = s4 - d03 * d0;
            }
            const double d = x - k;
            s1 = s1 + d;
            const double d2 = d * d;
            s2 = s2 + d2;
            if constexpr (Order == 4) {
                const double d3 = d2 * d;
                s3 = s3 + d3;
                s4 = s4 + d3 * d;
            }
            if (++since == ring.n) [[unlikely]] {
                // recentre(), inlined: a call in the loop would keep the
                // sums in memory.
                double sum = 0.0;
                ring.for_each([&](double v) { sum = sum + v; });
                k = sum / static_cast<double>(ring.n);
                s1 = s2 = s3 = s4 = 0.0;
                ring.for_each([&](double v) {
                    const double e = v - k;
                    s1 = s1 + e;
                    const double e2 = e * e;
                    s2 = s2 + e2;
                    if constexpr (Order == 4) {
                        const double e3 = e2 * e;
                        s3 = s3 + e3;
                        s4 = s4 + e3 * e;
                    }
                });
                since = 0;
            }
        }
        bool constant() const { return run == ring.n; }
        double mean() const { return mean_of(constant(), newest, k, s1, nf); }
        double variance() const { return variance_of(constant(), s1, s2, nf); }

        // The window as a batch loop's finishing pass reads it: a constant
        // window is written as an exactly flat one (shift = its value,
        // S1 = −0.0, S2 = 0), for which flat_mean and flat_variance give
        // what mean and variance give, with no test per value; the pass
        // can then run in vector lanes.
        double flat_k() const { return constant() ? newest : k; }
        double flat_s1() const { return constant() ? -0.0 : s1; }
        double flat_s2() const { return constant() ? 0.0 : s2; }
    };

    // mean_of and variance_of of a window that is not constant (see
    // Steady::flat_k).
    static double flat_mean(double k, double s1, double nf) { return k + s1 / nf; }
    static double flat_variance(double s1, double s2, double nf) {
        const double a = s1 / nf;
        const double v = s2 / nf - a * a;
        return v > 0.0 ? v : 0.0;
    }

    Steady steady() {
        return Steady{ring_.cursor(), nf_, k_, s1_, s2_, s3_, s4_, ring_.newest(), since_recentre_, run_};
    }
    void resume(const Steady& s) {
        ring_.commit(s.ring);
        k_ = s.k;
        s1_ = s.s1;
        s2_ = s.s2;
        s3_ = s.s3;
        s4_ = s.s4;
        since_recentre_ = s.since;
        run_ = s.run;
    }

private:
    void add(double d) {
        s1_ = s1_ + d;
        const double d2 = d * d;
        s2_ = s2_ + d2;
        if constexpr (Order == 4) {
            const double d3 = d2 * d;
            s3_ = s3_ + d3;
            s4_ = s4_ + d3 * d;
        }
    }

    void remove(double d) {
        s1_ = s1_ - d;
        const double d2 = d * d;
        s2_ = s2_ - d2;
        if constexpr (Order == 4) {
            const double d3 = d2 * d;
            s3_ = s3_ - d3;
            s4_ = s4_ - d3 * d;
        }
    }

    // Once every n values: kept out of line so the per-value path stays small.
    [[gnu::noinline]] void recentre() {
        double sum = 0.0;
        ring_.for_each([&](double v) { sum = sum + v; });
        k_ = sum / static_cast<double>(ring_.size());
        s1_ = s2_ = s3_ = s4_ = 0.0;
        ring_.for_each([&](double v) { add(v - k_); });
        since_recentre_ = 0;
    }

    RingWindow<double> ring_;
    double nf_;
    bool has_shift_ = false;
    double k_ = 0.0;
    double s1_ = 0.0;
    double s2_ = 0.0;
    double s3_ = 0.0;
    double s4_ = 0.0;
    std::size_t since_recentre_ = 0;
    std::size_t run_ = 0;  // equal values ending at the newest, at most n
};

// Bars [i, count) of a batch run of a window's variance, the window already
// full: the running sums in one pass (a chain of dependent additions), then
// finish(variance) of a stretch of bars in another, in vector lanes; the
// moments carry on afterwards as if each bar had been pushed.
template <class Finish>
inline void steady_variance_run(ShiftedMoments<2>& moments, const double* x, std::size_t i, std::size_t count,
                                double* value, std::uint8_t* has, Finish finish) {
    typename ShiftedMoments<2>::Steady m = moments.steady();
    const double nf = m.nf;
    constexpr std::size_t kStretch = 256;
    double s1[kStretch];
    double s2[kStretch];
    while (i < count) {
        const std::size_t size = std::min(kStretch, count - i);
        for (std::size_t j = 0; j < size; ++j) {
            m.push(x[i + j]);
            s1[j] = m.flat_s1();
            s2[j] = m.flat_s2();
        }
        for (std::size_t j = 0; j < size; ++j) {
            value[i + j] = finish(ShiftedMoments<2>::flat_variance(s1[j], s2[j], nf));
            has[i + j] = 1;
        }
        i += size;
    }
    moments.resume(m);
}

}  // namespace plenko
