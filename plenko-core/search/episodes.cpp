/*
 * Keeps the best `Ranked` entries and then selects entries whose timestamps are spaced apart.
 * `BestOf` holds at most `keep_` entries in a heap whose front is the worst one kept, and
 * `take_sorted` empties it in best-first order. `candidates_needed` sizes how many entries to
 * collect, and `pick_distinct` then walks that sorted list.
 */
#include "plenko-core/search/episodes.hpp"

#include <algorithm>

namespace plenko {

namespace {

// With ranks_before as "less", the heap's front is the worst entry kept.
bool worse(const Ranked& a, const Ranked& b) { return ranks_before(a.key, b.key); }

}  // namespace

void BestOf::offer(const Ranked& r) {
    if (keep_ == 0) return;
    if (heap_.size() < keep_) {
        heap_.push_back(r);
        std::push_heap(heap_.begin(), heap_.end(), worse);
    } else if (ranks_before(r.key, heap_.front().key)) {
        std::pop_heap(heap_.begin(), heap_.end(), worse);
        heap_.back() = r;
        std::push_heap(heap_.begin(), heap_.end(), worse);
    }
}

void BestOf::merge(BestOf& other) {
    for (const Ranked& r : other.heap_) offer(r);
    other.heap_.clear();
}

std::vector<Ranked> BestOf::take_sorted() {
    // Sorting with `worse` as "less" puts the entries in `ranks_before` order, best first, and the
    // heap is left empty.
    std::sort_heap(heap_.begin(), heap_.end(), worse);
    std::vector<Ranked> out = std::move(heap_);
    heap_ = {};
    return out;
}

// Allows 2 × (spacing − 1) extra candidates for each kept entry after the first. With k = 3,
// spacing = 5 and n = 100 that is 3 + 2 × 8 = 19.
std::size_t candidates_needed(std::size_t k, std::int64_t spacing, std::size_t n) {
    if (k == 0) return 0;
    if (spacing <= 1) return std::min(k, n);
    const std::size_t per_kept = 2 * static_cast<std::size_t>(spacing - 1);
    const std::size_t others = k - 1;
    // k + others * per_kept without overflowing, capped at n.
    if (k >= n || others > (n - k) / per_kept) return n;
    return k + others * per_kept;
}

// `best` is walked in order. With spacing 5 and 100 kept, an entry at 104 is skipped, since 104 −
// 100 < 5, but one at 105 is kept; a spacing of 1 or less keeps the first k entries.
std::vector<Ranked> pick_distinct(const std::vector<Ranked>& best, std::size_t k, std::int64_t spacing) {
    std::vector<Ranked> out;
    out.reserve(std::min(k, best.size()));
    std::vector<std::int64_t> kept;  // ends of the kept entries, sorted
    for (const Ranked& r : best) {
        if (out.size() == k) break;
        if (spacing > 1) {
            const std::int64_t end = r.key.ts;
            const auto after = std::lower_bound(kept.begin(), kept.end(), end);
            if (after != kept.end() && *after - end < spacing) continue;
            if (after != kept.begin() && end - *(after - 1) < spacing) continue;
            kept.insert(after, end);
        }
        out.push_back(r);
    }
    return out;
}

}  // namespace plenko
