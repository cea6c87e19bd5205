#pragma once
// Rolling co-moments of two series over the last n pairs (u, v): the
// two-series form of the anchored sums behind the rolling variance. The
// first pair becomes the anchors Ku, Kv; the sums Su, Sv, Suu, Svv, Suv of
// the deviations from the anchors are updated in O(1) per pair (the oldest
// pair leaves, the new one enters). Every n accepted pairs (first at the
// n-th) the anchors move to the ring's means and every sum is recomputed
// from the ring, oldest to newest.
//
// With a full ring:
//   mean_u = Ku + Su/n                 var_u = max(Suu/n − (Su/n)², 0)
//   cov    = Suv/n − (Sv/n)·(Su/n)
//   β      = cov/var_v (0 when var_v is 0), intercept = mean_u − β·mean_v
//   corr   = cov/√(var_u·var_v) clamped to [−1, 1] (0 when the product is 0)
//
// A series whose ring holds n equal values is recognised exactly (by the
// run of equal values ending at the newest): between rebuilds the sums keep
// residue from pairs already gone, and a flat series must read variance 0
// and its own value as mean, not a residue posing as spread (a stale
// reference would otherwise turn a beta of 0 into 3). Covariances are never
// forced.
//
// Shared by the pair members (regression, correlation, covariance) and the
// trade-and-quote members (Kyle's lambda).

#include <cmath>
#include <cstddef>

#include "indicators/blocks/ring_window.hpp"

namespace plenko {

class CoMoments {
public:
    struct Pair {
        double u;
        double v;
    };

    explicit CoMoments(std::size_t n) : ring_(n), nf_(static_cast<double>(n)) {}

    void push(double u, double v) {
        if (!ring_.empty()) {
            const Pair& last = ring_.newest();
            run_u_ = u == last.u ? grown(run_u_) : 1;
            run_v_ = v == last.v ? grown(run_v_) : 1;
        } else {
            run_u_ = run_v_ = 1;
        }
        if (auto gone = ring_.push(Pair{u, v})) remove(gone->u - ku_, gone->v - kv_);
        if (!anchored_) {
            ku_ = u;
            kv_ = v;
            anchored_ = true;
        }
        add(u - ku_, v - kv_);
        if (++since_rebuild_ == ring_.length()) rebuild();
    }

    bool full() const { return ring_.full(); }
    std::size_t length() const { return ring_.length(); }
    const RingWindow<Pair>& window() const { return ring_; }
    bool constant_u() const { return run_u_ == ring_.length(); }
    bool constant_v() const { return run_v_ == ring_.length(); }

    // Meaningful once the ring is full.
    double mean_u() const { return constant_u() ? ring_.newest().u : ku_ + su_ / nf_; }
    double mean_v() const { return constant_v() ? ring_.newest().v : kv_ + sv_ / nf_; }
    double var_u() const { return constant_u() ? 0.0 : clamped(suu_ / nf_ - (su_ / nf_) * (su_ / nf_)); }
    double var_v() const { return constant_v() ? 0.0 : clamped(svv_ / nf_ - (sv_ / nf_) * (sv_ / nf_)); }
    double cov() const { return suv_ / nf_ - (sv_ / nf_) * (su_ / nf_); }

    // Least-squares slope of u on v; 0 when v does not vary.
    double beta() const {
        const double var = var_v();
        return var != 0.0 ? cov() / var : 0.0;
    }
    double intercept(double beta) const { return mean_u() - beta * mean_v(); }

    double correlation() const {
        const double product = var_u() * var_v();
        if (product == 0.0) return 0.0;
        const double r = cov() / std::sqrt(product);
        if (r > 1.0) return 1.0;
        if (r < -1.0) return -1.0;
        return r;
    }

private:
    std::size_t grown(std::size_t run) const { return run < ring_.length() ? run + 1 : run; }
    static double clamped(double v) { return v > 0.0 ? v : 0.0; }

    void add(double a, double b) {
        su_ = su_ + a;
        sv_ = sv_ + b;
        suu_ = suu_ + a * a;
        svv_ = svv_ + b * b;
        suv_ = suv_ + a * b;
    }

    void remove(double a, double b) {
        su_ = su_ - a;
        sv_ = sv_ - b;
        suu_ = suu_ - a * a;
        svv_ = svv_ - b * b;
        suv_ = suv_ - a * b;
    }

    // Once every n pairs. Left inline on purpose: an out-of-line member call
    // takes the block's address, and a batch loop holding the block in a
    // local could then no longer keep the sums in registers (every store to
    // the ring might alias them), which costs more than the larger loop.
    void rebuild() {
        double sum_u = 0.0;
        double sum_v = 0.0;
        ring_.for_each([&](const Pair& p) {
            sum_u = sum_u + p.u;
            sum_v = sum_v + p.v;
        });
        const double count = static_cast<double>(ring_.size());
        ku_ = sum_u / count;
        kv_ = sum_v / count;
        su_ = sv_ = suu_ = svv_ = suv_ = 0.0;
        ring_.for_each([&](const Pair& p) { add(p.u - ku_, p.v - kv_); });
        since_rebuild_ = 0;
    }

    RingWindow<Pair> ring_;
    double nf_;
    bool anchored_ = false;
    double ku_ = 0.0;
    double kv_ = 0.0;
    double su_ = 0.0;
    double sv_ = 0.0;
    double suu_ = 0.0;
    double svv_ = 0.0;
    double suv_ = 0.0;
    std::size_t since_rebuild_ = 0;
    std::size_t run_u_ = 0;  // equal u values ending at the newest, at most n
    std::size_t run_v_ = 0;
};

}  // namespace plenko
