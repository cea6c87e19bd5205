#pragma once
// The largest and the smallest of the last n values, tracked instead of
// scanned: each side keeps its current extreme and the arrival number of the
// value that holds it. A new value at least as extreme takes over; only when
// the holder leaves the window is the window scanned again. Among equal
// values the newest holds the extreme, in the scan too, which is what a scan
// from the oldest to the newest that lets a later equal value win returns
// (window_max, window_min): the results are the same to the bit, signed
// zeros included. No value is NaN (inputs are filtered before).
//
// A rescan costs O(n) but happens only when the extreme ages out (for prices,
// rarely); the common path is one comparison per side and predictable.

#include <cstddef>
#include <cstdint>

#include <vector>

#include "indicators/blocks/growth.hpp"

namespace plenko {

namespace detail {

template <bool Larger>
class TrackedExtreme {
public:
    explicit TrackedExtreme(std::size_t n) : n_(n) {}

    // seq counts the values pushed before this one.
    void push(double x, std::uint64_t seq) {
        if (values_.size() < n_) {
            reserve_one_more(values_, n_);
            values_.push_back(x);
        } else {
            values_[slot_] = x;
        }
        slot_ = slot_ + 1 == n_ ? 0 : slot_ + 1;
        if (holder_ + n_ <= seq) {
            const Held h = rescan(values_.data(), n_, slot_, seq + 1 - n_);
            best_ = h.best;
            holder_ = h.holder;
        } else if (seq == 0 || (Larger ? x >= best_ : x <= best_)) {
            best_ = x;
            holder_ = seq;
        }
    }

    double best() const { return best_; }
    std::size_t length() const { return n_; }

    // As if the values had been pushed one by one, after a batch loop that
    // found the window's extremes itself: `last` the last n values, oldest
    // first; `pushed` the number of values pushed in all.
    void refill(const double* last, std::uint64_t pushed) {
        values_.assign(last, last + n_);
        slot_ = 0;
        const Held h = rescan(values_.data(), n_, 0, pushed - n_);
        best_ = h.best;
        holder_ = h.holder;
    }

private:
    struct Held {
        double best;
        std::uint64_t holder;
    };

    // The full window's extreme, its oldest value (arrival number `first`) in
    // `slot`, the slot the next value takes. Out of line, but not a member: a
    // call that received `this` would let the indicator's address escape from
    // the batch loop, whose stores to the output columns would then force
    // every member to be reloaded from memory on each bar.
    [[gnu::noinline]] static Held rescan(const double* values, std::size_t n, std::size_t slot, std::uint64_t first) {
        Held h{values[slot], first};
        std::uint64_t s = first;
        auto visit = [&](double v) {
            if (Larger ? v >= h.best : v <= h.best) {
                h.best = v;
                h.holder = s;
            }
            ++s;
        };
        for (std::size_t i = slot; i < n; ++i) visit(values[i]);
        for (std::size_t i = 0; i < slot; ++i) visit(values[i]);
        return h;
    }

    std::size_t n_;
    std::vector<double> values_;  // the last n values, a ring once full
    std::size_t slot_ = 0;        // where the next value goes (the oldest once full)
    double best_ = 0.0;
    std::uint64_t holder_ = 0;  // arrival number of the value holding best_
};

}  // namespace detail

class SlidingExtremes {
public:
    explicit SlidingExtremes(std::size_t n) : highs_(n), lows_(n) {}

    void push(double x) { push(x, x); }
    // The high enters the maximum's window, the low the minimum's.
    void push(double high, double low) {
        highs_.push(high, seq_);
        lows_.push(low, seq_);
        ++seq_;
    }

    // After a batch loop: `count` more highs and lows were taken (at least
    // n), the last n of them from `highs` and `lows`, oldest first.
    void refill(const double* highs, const double* lows, std::uint64_t count) {
        seq_ += count;
        highs_.refill(highs, seq_);
        lows_.refill(lows, seq_);
    }

    bool full() const { return seq_ >= highs_.length(); }
    std::size_t length() const { return highs_.length(); }
    double highest() const { return highs_.best(); }
    double lowest() const { return lows_.best(); }

private:
    std::uint64_t seq_ = 0;
    detail::TrackedExtreme<true> highs_;
    detail::TrackedExtreme<false> lows_;
};

}  // namespace plenko
