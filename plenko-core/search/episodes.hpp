#pragma once
// The best matches of a ranking, gathered while scoring, and of those the
// ones that are distinct episodes: each kept window ends at least `spacing`
// bars away from every better window kept.
//
// The ranking is a match's: similarity descending under the IEEE total
// order, then end ascending, then index. It is a strict total order, so the
// best entries of a union are the best of the best of each part: pieces of a
// scan can each keep their own and be merged afterwards.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "indicators/blocks/total_order.hpp"
#include "plenko-core/search/search.hpp"

namespace plenko {

struct Ranked {
    RankKey key;
    double similarity = 0.0;
};

// Keeps the best `keep` entries offered, in memory of that size.
class BestOf {
public:
    explicit BestOf(std::size_t keep = 0) : keep_(keep) {
        // A huge k grows the heap as entries arrive instead of up front.
        heap_.reserve(std::min<std::size_t>(keep, 4096));
    }

    void offer(double similarity, std::int64_t end, std::size_t index) {
        const std::int64_t key = total_order_key(similarity);
        // Most entries of a long scan rank below the worst one kept.
        if (heap_.size() == keep_ && (keep_ == 0 || key < heap_.front().key.similarity)) return;
        offer(Ranked{RankKey{key, end, index}, similarity});
    }
    std::size_t keep() const { return keep_; }
    bool full() const { return heap_.size() == keep_; }
    // The similarity key of the worst entry kept: once full(), an entry of a
    // smaller key can no longer enter. The smallest key before then.
    std::int64_t entry_key() const { return full() && keep_ > 0 ? heap_.front().key.similarity : INT64_MIN; }
    // Moves `other`'s entries in.
    void merge(BestOf& other);
    // The entries, best first; leaves this empty.
    std::vector<Ranked> take_sorted();

private:
    void offer(const Ranked& r);
    std::size_t keep_;
    std::vector<Ranked> heap_;  // front: the worst entry kept
};

// How many of the best windows the walk for k distinct episodes may have to
// look at: each kept window drops at most 2 * (spacing - 1) others, so the
// k-th kept one ranks no lower than k + (k - 1) * 2 * (spacing - 1). Capped
// at n.
std::size_t candidates_needed(std::size_t k, std::int64_t spacing, std::size_t n);

// Walks `best` (best first) keeping an entry unless its end lies fewer than
// `spacing` bars from an entry already kept, until k are kept. With `best`
// the first candidates_needed(...) of a ranking the result equals a walk over
// the whole ranking. spacing 0 or 1 keeps the first k.
std::vector<Ranked> pick_distinct(const std::vector<Ranked>& best, std::size_t k, std::int64_t spacing);

}  // namespace plenko
