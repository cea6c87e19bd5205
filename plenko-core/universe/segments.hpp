#pragma once
// Runs of windows of several symbols seen as one range of work, so that a
// scan over many short histories splits into even pieces whatever their
// lengths.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "plenko-core/search/worker_pool.hpp"

namespace plenko {

// Windows [begin, end) of symbol `id`.
struct Segment {
    std::size_t id = 0;
    std::size_t begin = 0, end = 0;
};

class Segments {
public:
    explicit Segments(std::vector<Segment> segments) : segments_(std::move(segments)) {
        starts_.reserve(segments_.size() + 1);
        std::size_t total = 0;
        for (const Segment& s : segments_) {
            starts_.push_back(total);
            total += s.end - s.begin;
        }
        starts_.push_back(total);
    }

    std::size_t total() const { return starts_.back(); }

    // Calls body(id, begin, end) for the parts of the segments covering
    // items [from, to) of the whole, in order.
    template <class Body>
    void visit(std::size_t from, std::size_t to, Body&& body) const {
        std::size_t i = static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), from) - starts_.begin()) - 1;
        for (; i < segments_.size() && starts_[i] < to; ++i) {
            const Segment& s = segments_[i];
            const std::size_t lo = std::max(from, starts_[i]) - starts_[i];
            const std::size_t hi = std::min(to, starts_[i + 1]) - starts_[i];
            if (hi > lo) body(s.id, s.begin + lo, s.begin + hi);
        }
    }

private:
    std::vector<Segment> segments_;
    std::vector<std::size_t> starts_;  // item offset of each segment, then the total
};

// body(slot, id, begin, end) over every window of the segments, spread over
// the worker pool in pieces of at least `min_piece` windows where the total
// allows; `slot` is unique among the pieces running at once.
template <class Body>
void for_each_piece(const Segments& segments, std::size_t min_piece, Body&& body) {
    parallel_for(worker_pool(), segments.total(), min_piece, [&](std::size_t slot, std::size_t from, std::size_t to) {
        segments.visit(from, to, [&](std::size_t id, std::size_t begin, std::size_t end) { body(slot, id, begin, end); });
    });
}

}  // namespace plenko
