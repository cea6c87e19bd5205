#pragma once
// The largest of the last n values of one series and the smallest of the
// last n values of another (the highs and the lows, or one series twice),
// with how many pushes ago each arrived; on ties the most recent value wins,
// and a NaN never wins (a window holding no number gives NaN, as the
// one-scan window_max and window_min do).
//
// Blocked prefix and suffix extremes (van Herk, Gil and Werman): the pushes
// are cut into blocks of n. The window ending at a push is the tail of the
// previous block plus the head of the current one, so its extreme is the
// better of the previous block's suffix extreme from the next position and
// the current block's running prefix extreme. A completed block is turned
// into its suffix extremes by one backward pass. Every push costs a few
// comparisons plus, on average, one step of that pass, whatever the data;
// the selections are made without branching, since which side wins is data.
//
// One slot per block position holds the value pushed there in the current
// block and the suffix extremes of the previous block from there; the n
// slots grow with the inputs and nothing is allocated once n pairs have
// arrived.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "indicators/blocks/growth.hpp"

namespace plenko {

class SlidingBounds {
public:
    explicit SlidingBounds(std::size_t n) : n_(n) {}

    // Pushes one value to the maximum side and one to the minimum side.
    void push(double to_max, double to_min) {
        const std::uint32_t pos = pos_;
        if (pos == 0) {
            hi_ = to_max;
            lo_ = to_min;
            hi_at_ = 0;
            lo_at_ = 0;
        } else {
            const bool hi_take = at_least(to_max, hi_);
            const bool lo_take = at_least(-to_min, -lo_);
            hi_ = pick(hi_take, to_max, hi_);
            lo_ = pick(lo_take, to_min, lo_);
            hi_at_ = pick(hi_take, pos, hi_at_);
            lo_at_ = pick(lo_take, pos, lo_at_);
        }
        if (slots_.size() <= pos) {
            detail::reserve_one_more(slots_, n_);
            slots_.push_back(Slot{});
        }
        Slot& here = slots_[pos];
        here.max = to_max;
        here.min = to_min;
        if (pushed_++ >= n_ && pos + 1 < n_) {
            // The older part of the window: the previous block from pos + 1.
            const Slot& older = slots_[pos + 1];
            const bool hi_newer = at_least(hi_, older.suffix_max);
            const bool lo_newer = at_least(-lo_, -older.suffix_min);
            max_ = pick(hi_newer, hi_, older.suffix_max);
            min_ = pick(lo_newer, lo_, older.suffix_min);
            const std::uint32_t back = pos + static_cast<std::uint32_t>(n_);
            max_age_ = pick(hi_newer, pos - hi_at_, back - older.suffix_max_at);
            min_age_ = pick(lo_newer, pos - lo_at_, back - older.suffix_min_at);
        } else {
            max_ = hi_;
            min_ = lo_;
            max_age_ = pos - hi_at_;
            min_age_ = pos - lo_at_;
        }
        if (pos + 1 == n_) {
            close_block();
            pos_ = 0;
        } else {
            pos_ = pos + 1;
        }
    }

    std::size_t length() const { return n_; }
    std::uint64_t pushed() const { return pushed_; }
    // For a batch loop that found the windows' extremes itself: carries on as
    // if `pushed` (a multiple of n) pairs had been pushed so far, the pairs
    // from there on still to be pushed (at least the rest of that block and
    // the next, whose windows read it).
    void restart_block(std::uint64_t pushed) {
        pushed_ = pushed;
        pos_ = 0;
    }
    // True once n pairs have been pushed.
    bool full() const { return pushed_ >= n_; }
    // The largest number among the last n values pushed to the maximum side
    // and the smallest among the minimum side's; NaN when none.
    double max() const { return max_; }
    double min() const { return min_; }
    // Pushes since each arrived: 0 when it is the newest value.
    std::size_t max_age() const { return max_age_; }
    std::size_t min_age() const { return min_age_; }

private:
    struct Slot {
        double max = 0.0;  // pushed at this position in the current block
        double min = 0.0;
        double suffix_max = 0.0;  // of the previous block, this position to its end
        double suffix_min = 0.0;
        std::uint32_t suffix_max_at = 0;  // where that extreme sits in its block
        std::uint32_t suffix_min_at = 0;
    };

    // x takes the place of the extreme so far (both as maxima; minima are
    // compared negated) when at least as large (the later of a tie wins) or
    // when there is no number yet.
    static bool at_least(double x, double best) { return (x >= best) | (best != best); }
    // An older value takes the place of a later extreme only when beyond it.
    static bool beyond(double older, double later) { return (older > later) | (later != later); }

    // c ? a : b as bit masks, so that they stay selections.
    static double pick(bool c, double a, double b) {
        const std::uint64_t m = std::uint64_t{0} - static_cast<std::uint64_t>(c);
        return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & m) | (std::bit_cast<std::uint64_t>(b) & ~m));
    }
    static std::uint32_t pick(bool c, std::uint32_t a, std::uint32_t b) {
        const std::uint32_t m = std::uint32_t{0} - static_cast<std::uint32_t>(c);
        return (a & m) | (b & ~m);
    }

    // The block just filled becomes the suffix extremes the next n windows
    // read: slot i gets the extremes of positions i … n − 1 and where they sit.
    void close_block() {
        double hi = slots_[n_ - 1].max;
        double lo = slots_[n_ - 1].min;
        std::uint32_t hi_at = static_cast<std::uint32_t>(n_ - 1);
        std::uint32_t lo_at = hi_at;
        for (std::size_t i = n_; i-- > 0;) {
            Slot& s = slots_[i];
            const bool hi_older = beyond(s.max, hi);
            const bool lo_older = beyond(-s.min, -lo);
            hi = pick(hi_older, s.max, hi);
            lo = pick(lo_older, s.min, lo);
            hi_at = pick(hi_older, static_cast<std::uint32_t>(i), hi_at);
            lo_at = pick(lo_older, static_cast<std::uint32_t>(i), lo_at);
            s.suffix_max = hi;
            s.suffix_min = lo;
            s.suffix_max_at = hi_at;
            s.suffix_min_at = lo_at;
        }
    }

    std::size_t n_;
    std::uint64_t pushed_ = 0;
    std::uint32_t pos_ = 0;  // position of the next push in its block
    double hi_ = 0.0;        // extremes of the current block so far
    double lo_ = 0.0;
    std::uint32_t hi_at_ = 0;
    std::uint32_t lo_at_ = 0;
    std::vector<Slot> slots_;
    double max_ = std::numeric_limits<double>::quiet_NaN();
    double min_ = std::numeric_limits<double>::quiet_NaN();
    std::uint32_t max_age_ = 0;
    std::uint32_t min_age_ = 0;
};

}  // namespace plenko
