#pragma once
// Plain mean of the last n values over a running sum. The sum is recomputed
// from the window every 16·n inputs so that rounding drift stays bounded.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/batch_run.hpp"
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
        std::size_t i = warm_up(
            count, [&] { return ring_.full(); }, [&](std::size_t k) { write_result(value, has, k, update(x[k])); });
        if (i == count) return;
        Steady s = steady();
        // The has-value bytes apart: a byte store may alias the ring's
        // cursor, which the loop would then reload on every value.
        std::fill(has + i, has + count, std::uint8_t{1});
        for (; i < count; ++i) value[i] = s.step(x[i]) / s.nf;
        resume(s);
    }

    bool full() const { return ring_.full(); }
    std::size_t length() const { return ring_.length(); }
    double sum() const { return sum_; }
    const RingWindow<double>& window() const { return ring_; }

private:
    RingWindow<double> ring_;
    double sum_ = 0.0;
    std::size_t since_resum_ = 0;
    std::size_t resum_every_;
};

}  // namespace plenko
