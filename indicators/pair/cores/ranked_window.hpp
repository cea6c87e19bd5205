#pragma once
// The values of a window kept in ascending numeric order (−0.0 equals +0.0),
// each tagged with its arrival number, so that the ranks of the whole window
// come out of one walk: O(n) per arrival instead of a sort.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "indicators/blocks/growth.hpp"

namespace plenko::pair {

class RankedWindow {
public:
    explicit RankedWindow(std::size_t n) : n_(n) {}

    void insert(double value, std::uint64_t arrival) {
        const auto at = std::upper_bound(sorted_.begin(), sorted_.end(), value,
                                         [](double v, const Entry& e) { return v < e.value; }) -
                        sorted_.begin();
        detail::reserve_one_more(sorted_, n_);  // before the insertion point is turned back into an iterator
        sorted_.insert(sorted_.begin() + at, Entry{value, arrival});
    }

    // Removes the entry of that arrival (its value locates it).
    void erase(double value, std::uint64_t arrival) {
        auto at = std::lower_bound(sorted_.begin(), sorted_.end(), value,
                                   [](const Entry& e, double v) { return e.value < v; });
        while (at->arrival != arrival) ++at;
        sorted_.erase(at);
    }

    // ranks[arrival − oldest] ← the rank of each value, ascending from 1; a
    // run of equal values over sorted positions c … d − 1 shares (c + 1 + d)/2.
    void ranks(std::uint64_t oldest, double* ranks) const {
        const std::size_t m = sorted_.size();
        std::size_t c = 0;
        while (c < m) {
            std::size_t d = c + 1;
            while (d < m && sorted_[d].value == sorted_[c].value) ++d;
            const double shared = static_cast<double>(c + 1 + d) / 2.0;
            for (std::size_t i = c; i < d; ++i) ranks[sorted_[i].arrival - oldest] = shared;
            c = d;
        }
    }

private:
    struct Entry {
        double value;
        std::uint64_t arrival;
    };

    std::size_t n_;
    std::vector<Entry> sorted_;
};

}  // namespace plenko::pair
