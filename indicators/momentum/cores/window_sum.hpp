#pragma once
// The sum and mean of the last n values, carried exactly as the simple-average
// core carries them (sum ← x + (sum − oldest), re-summed oldest to newest
// every 16·n inputs, mean = sum / n), so the mean is bit for bit that core's,
// with one difference: a window holding no non-zero value has a sum and a
// mean of exactly 0. A carried sum keeps the rounding residue of values that
// have left the window; where a member divides by such a sum or tests it
// against 0, that residue would pose as a real (tiny) amount, so the count of
// non-zero values in the window decides instead.
//
// The ring is kept here rather than behind the simple-average block so that
// a member holding several of these pays for one ring walk and no optional
// per input; nothing is computed that the member does not ask for.

#include <cstddef>
#include <vector>

#include "indicators/blocks/growth.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/momentum/cores/maybe.hpp"

namespace plenko {

class WindowSum {
public:
    explicit WindowSum(std::size_t n) : n_(n), nf_(static_cast<double>(n)), resum_every_(sat_mul(16, n)) {}

    void push(double x) {
        if (buf_.size() == n_) {
            const double oldest = buf_[head_];
            buf_[head_] = x;
            head_ = head_ + 1 == n_ ? 0 : head_ + 1;
            sum_ = x + (sum_ - oldest);
            nonzero_ -= oldest != 0.0 ? 1 : 0;
        } else {
            detail::reserve_one_more(buf_, n_);
            buf_.push_back(x);
            head_ = buf_.size() == n_ ? 0 : buf_.size();
            sum_ = x + sum_;
        }
        nonzero_ += x != 0.0 ? 1 : 0;
        if (++since_resum_ >= resum_every_) {
            sum_ = resummed(buf_.data(), buf_.size(), full() ? head_ : 0);
            since_resum_ = 0;
        }
    }

    // push, then the mean once the window is full.
    Maybe update(double x) {
        push(x);
        if (!full()) return {0.0, false};
        return {mean(), true};
    }

    bool full() const { return buf_.size() == n_; }
    std::size_t length() const { return n_; }
    // True when at least one value held is non-zero.
    bool any_nonzero() const { return nonzero_ != 0; }
    // The carried sum, exactly 0 when no value held is non-zero.
    double sum() const { return nonzero_ == 0 ? 0.0 : sum_; }
    // sum / n; meaningful once full.
    double mean() const { return sum() / nf_; }

private:
    // The values summed oldest to newest: from `start` round to the slot
    // before it. Out of line, but not a member: a call that received `this`
    // would let the object's address escape from the batch loop, whose
    // stores to the output columns would then force every member to be
    // reloaded from memory on each bar.
    [[gnu::noinline]] static double resummed(const double* values, std::size_t size, std::size_t start) {
        double s = 0.0;
        for (std::size_t i = start; i < size; ++i) s += values[i];
        for (std::size_t i = 0; i < start; ++i) s += values[i];
        return s;
    }

    std::size_t n_;
    double nf_;
    std::size_t resum_every_;
    std::vector<double> buf_;
    std::size_t head_ = 0;  // the slot of the oldest value once full
    double sum_ = 0.0;
    std::size_t nonzero_ = 0;  // non-zero values in the window
    std::size_t since_resum_ = 0;
};

}  // namespace plenko
