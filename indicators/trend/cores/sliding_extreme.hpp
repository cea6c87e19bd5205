#pragma once
// The largest (SlidingMax) or smallest (SlidingMin) of the last n values and
// how many bars ago it arrived, by a monotonic deque: a value that can never
// be the extreme again (an older one not beyond a newer) is dropped as the
// newer arrives, so the front is the extreme and every value enters and
// leaves once, O(1) amortised per push. On ties the most recent value wins.
// A NaN never wins: it is not admitted, and a window holding no number gives
// NaN, as the one-scan window_max and window_min do.
//
// The deque's storage grows with the inputs, never past n entries, and is
// sized to the pushes seen so far, so it stops growing once n values have
// arrived: nothing is allocated once the window is full.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace plenko {

template <bool Largest>
class SlidingExtreme {
public:
    explicit SlidingExtreme(std::size_t n) : n_(n) {}

    void push(double x) {
        const std::uint64_t now = pushed_++;
        // Only the front can expire, and at most one entry per push: entries
        // carry distinct arrival numbers and the last push kept them newer
        // than now − n − 1.
        if (size_ > 0 && at(0).arrival + n_ <= now) pop_front();
        if (x != x) return;
        while (size_ > 0 && dominated(at(size_ - 1).value, x)) --size_;
        if (slots_.size() <= now && slots_.size() < n_) grow();
        slots_[wrap(head_ + size_)] = {x, now};
        ++size_;
    }

    std::size_t length() const { return n_; }
    // True once n values (numbers or not) have been pushed.
    bool full() const { return pushed_ >= n_; }
    // The extreme of the numbers among the last n values; NaN when none.
    double value() const { return size_ > 0 ? at(0).value : std::numeric_limits<double>::quiet_NaN(); }
    // Pushes since the extreme arrived: 0 when it is the newest value.
    // Meaningful while value() is a number.
    std::size_t age() const { return static_cast<std::size_t>(pushed_ - 1 - at(0).arrival); }

private:
    struct Entry {
        double value;
        std::uint64_t arrival;
    };

    // An older value that a newer one replaces as a candidate: not beyond
    // the newer one, so a tie goes to the newer.
    static bool dominated(double older, double newer) { return Largest ? older <= newer : older >= newer; }

    const Entry& at(std::size_t i) const { return slots_[wrap(head_ + i)]; }
    std::size_t wrap(std::size_t i) const { return i >= slots_.size() ? i - slots_.size() : i; }

    void pop_front() {
        head_ = wrap(head_ + 1);
        --size_;
    }

    // The deque never holds more entries than pushes seen or than n. The
    // capacity keeps ahead of the pushes seen, doubling from 8 and capped at
    // n, so it is complete once the window is; the entries are laid out
    // again from slot 0.
    void grow() {
        std::size_t want = slots_.empty() ? 8 : slots_.size() * 2;
        if (want > n_) want = n_;
        std::vector<Entry> bigger(want);
        for (std::size_t i = 0; i < size_; ++i) bigger[i] = at(i);
        slots_.swap(bigger);
        head_ = 0;
    }

    std::size_t n_;
    std::uint64_t pushed_ = 0;
    std::vector<Entry> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

using SlidingMax = SlidingExtreme<true>;
using SlidingMin = SlidingExtreme<false>;

}  // namespace plenko
