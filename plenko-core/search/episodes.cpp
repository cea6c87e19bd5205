#include "plenko-core/search/episodes.hpp"

#include <algorithm>
#include <limits>

#include "indicators/blocks/total_order.hpp"
#include "plenko-core/search/search.hpp"

namespace plenko {

namespace {

// How many of the best windows the walk may have to look at.
std::size_t candidates_needed(std::size_t k, std::int64_t spacing, std::size_t n) {
    if (k == 0) return 0;
    if (spacing <= 1) return std::min(k, n);
    const std::size_t per_kept = 2 * static_cast<std::size_t>(spacing - 1);
    const std::size_t others = k - 1;
    // Saturating: k + others * per_kept, capped at n.
    if (per_kept != 0 && others > (n - std::min(k, n)) / per_kept) return n;
    return std::min(n, k + others * per_kept);
}

}  // namespace

std::vector<std::size_t> distinct_best(std::span<const double> sims, const std::int64_t* ends, std::size_t k,
                                       std::int64_t spacing) {
    const std::size_t n = sims.size();
    const std::size_t keep = candidates_needed(k, spacing, n);
    std::vector<RankKey> heap;
    heap.reserve(keep);
    // With ranks_before as "less", the heap's front is the worst kept entry.
    auto worse = [](const RankKey& a, const RankKey& b) { return ranks_before(a, b); };
    for (std::size_t i = 0; i < n && keep > 0; ++i) {
        const RankKey key{total_order_key(sims[i]), ends[i], i};
        if (heap.size() < keep) {
            heap.push_back(key);
            std::push_heap(heap.begin(), heap.end(), worse);
        } else if (ranks_before(key, heap.front())) {
            std::pop_heap(heap.begin(), heap.end(), worse);
            heap.back() = key;
            std::push_heap(heap.begin(), heap.end(), worse);
        }
    }
    std::sort_heap(heap.begin(), heap.end(), worse);

    std::vector<std::size_t> out;
    out.reserve(std::min(k, heap.size()));
    std::vector<std::int64_t> kept;  // end positions of the kept windows, sorted
    for (const RankKey& r : heap) {
        if (out.size() == k) break;
        if (spacing > 1) {
            const std::int64_t end = ends[r.index];
            const auto after = std::lower_bound(kept.begin(), kept.end(), end);
            if (after != kept.end() && *after - end < spacing) continue;
            if (after != kept.begin() && end - *(after - 1) < spacing) continue;
            kept.insert(after, end);
        }
        out.push_back(r.index);
    }
    return out;
}

}  // namespace plenko
