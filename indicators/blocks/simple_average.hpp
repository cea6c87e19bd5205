#pragma once
// Plain mean of the last n values over a running sum. The sum is recomputed
// from the window every 16·n inputs so that rounding drift stays bounded.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/checked.hpp"

namespace plenko {

class SimpleAverage {
public:
    explicit SimpleAverage(std::size_t n) : ring_(n), resum_every_(sat_mul(16, n)) {}

    std::optional<double> update(double x) {
        if (auto oldest = ring_.push(x)) {
            sum_ = x + (sum_ - *oldest);
        } else {
            sum_ = x + sum_;
        }
        if (++since_resum_ >= resum_every_) {
            double s = 0.0;
            ring_.for_each([&](double v) { s += v; });
            sum_ = s;
            since_resum_ = 0;
        }
        if (!ring_.full()) return std::nullopt;
        return sum_ / static_cast<double>(ring_.length());
    }

    // The state of a full average held by a batch loop, in registers:
    // step(x) is update(x) once the ring is full, and returns the running
    // sum (the mean is sum / nf). Taken with steady(), handed back with
    // resume(); no update in between. The re-summation is inlined: a call
    // in the loop, however rare, clobbers every vector register, and the
    // compiler then keeps the sum in memory on every bar.
    struct Steady {
        RingWindow<double>::Cursor ring;
        double sum;
        std::size_t since;
        std::size_t every;
        double nf;

        [[gnu::always_inline]] double step(double x) {
            sum = x + (sum - ring.exchange(x));
            if (++since >= every) [[unlikely]] {
                double s = 0.0;
                ring.for_each([&](double v) { s += v; });
                sum = s;
                since = 0;
            }
            return sum;
        }
    };

    Steady steady() {
        return Steady{ring_.cursor(), sum_, since_resum_, resum_every_, static_cast<double>(ring_.length())};
    }
    void resume(const Steady& s) {
        ring_.commit(s.ring);
        sum_ = s.sum;
        since_resum_ = s.since;
    }

    // update over x[0..count), each result written to value[i] (NaN for
    // none) and has[i].
    void update_run(const double* x, std::size_t count, double* value, std::uint8_t* has) {
        std::size_t i = ring_.full() ? 0 : fill(x, count, value, has);
        if (i == count) return;
        const double nf = static_cast<double>(ring_.length());
        double* const slots = ring_.cursor().slots;
        const std::size_t n = ring_.length();
        std::size_t head = ring_.head();
        double sum = sum_;
        std::size_t since = since_resum_;
        const std::size_t every = resum_every_;
        for (; i < count; ++i) {
            const double xi = x[i];
            const double old = slots[head];
            slots[head] = xi;
            head = head + 1 == n ? 0 : head + 1;
            sum = xi + (sum - old);
            if (++since >= every) [[unlikely]] {
                double t = 0.0;
                for (std::size_t k = head; k < n; ++k) t += slots[k];
                for (std::size_t k = 0; k < head; ++k) t += slots[k];
                sum = t;
                since = 0;
            }
            value[i] = sum / nf;
            has[i] = 1;
        }
        ring_.commit(RingWindow<double>::Cursor{slots, head, n});
        sum_ = sum;
        since_resum_ = since;
    }

    bool full() const { return ring_.full(); }
    std::size_t length() const { return ring_.length(); }
    double sum() const { return sum_; }
    const RingWindow<double>& window() const { return ring_; }

private:
    // The inputs before the ring is full, through update; returns how many it
    // took. Out of line: the ring's growth calls the allocator, and a call
    // in the steady loop's function makes the compiler keep its sum in
    // memory.
    [[gnu::noinline]] std::size_t fill(const double* x, std::size_t count, double* value, std::uint8_t* has) {
        std::size_t i = 0;
        for (; i < count && !ring_.full(); ++i) {
            const std::optional<double> r = update(x[i]);
            value[i] = r ? *r : std::numeric_limits<double>::quiet_NaN();
            has[i] = r ? 1 : 0;
        }
        return i;
    }

    RingWindow<double> ring_;
    double sum_ = 0.0;
    std::size_t since_resum_ = 0;
    std::size_t resum_every_;
};

}  // namespace plenko
