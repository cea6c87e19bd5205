#pragma once
// The best matches of a ranking that are distinct episodes: each kept
// window ends at least `spacing` bars away from every better window kept.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plenko {

// Indices into `sims` of at most k windows, best first, in the ranking of a
// match (similarity descending under the IEEE total order, then end
// ascending, then index), walking down the ranking and keeping a window
// unless it ends fewer than `spacing` bars from a window already kept.
// ends[i] is the bar position where window i ends, increasing with i.
// spacing 0 or 1 keeps the plain top k.
//
// Only the best k + (k - 1) * 2 * (spacing - 1) windows are ranked: each
// kept window drops at most 2 * (spacing - 1) others, so the k-th kept one
// can rank no lower, and the result equals a walk over the whole ranking.
std::vector<std::size_t> distinct_best(std::span<const double> sims, const std::int64_t* ends, std::size_t k,
                                       std::int64_t spacing);

}  // namespace plenko
