#pragma once
// Many queries scored in one pass over the stored fingerprints, as a
// walk-forward asks them: each stretch of fingerprints is read once per
// batch of queries and scored for all of them while it is in cache, eight
// queries side by side (one lane each), so that each stored value loaded
// serves eight sums.
//
// Every similarity is bit-identical to scoring that pair alone (each lane
// adds its own terms in index order, starting at 0.0, with the query value
// times the stored one: the products and sums of metric.cpp's kernels).
// Only the best candidates of each query are kept, through a bound that can
// only let more through, never fewer: the result is the exact best
// `candidates` of each query's ranking.
//
// Cosine and euclid only; dtw keeps the one-query kernels.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "plenko-core/search/episodes.hpp"
#include "plenko-core/search/metric.hpp"

namespace plenko {

struct SharedQuery {
    const PreparedQuery* query = nullptr;
    std::size_t eligible = 0;  // fingerprints [0, eligible) may answer it
    std::size_t k = 0;
    std::int64_t spacing = 0;  // as pick_distinct takes it
};

// For each query, pick_distinct(its ranking, k, spacing): the best k
// fingerprints of [0, eligible) under ranks_before (key: rounded
// similarity, then ends[index], then index) of which no two end closer than
// `spacing`. `stored` holds at least max(eligible) fingerprints; `metric` is
// cosine or euclid.
std::vector<std::vector<Ranked>> shared_search(Metric metric, const StoredView& stored, const std::int64_t* ends,
                                               std::span<const SharedQuery> queries);

}  // namespace plenko
