#include "plenko-core/analog/shared_scan.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "indicators/blocks/total_order.hpp"
#include "plenko-core/search/worker_pool.hpp"

namespace plenko {

namespace {

// Eight queries side by side, in vectors of V doubles (8, 4 or 2: what one
// instruction of the processor takes).
constexpr std::size_t kLanes = 8;
template <std::size_t V>
struct Vec;
template <>
struct Vec<8> {
    using Values = double __attribute__((vector_size(64)));
    using Mask = std::int64_t __attribute__((vector_size(64)));
    static constexpr std::size_t per_batch = 1;
};
template <>
struct Vec<4> {
    using Values = double __attribute__((vector_size(32)));
    using Mask = std::int64_t __attribute__((vector_size(32)));
    static constexpr std::size_t per_batch = 2;
};
template <>
struct Vec<2> {
    using Values = double __attribute__((vector_size(16)));
    using Mask = std::int64_t __attribute__((vector_size(16)));
    static constexpr std::size_t per_batch = 4;
};
// Bytes of stored fingerprints per tile: a tile stays in the core's cache
// while every batch of queries is scored against it.
constexpr std::size_t kTileBytes = 128 * 1024;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// A rounded similarity s comes from an unrounded one above s - 0.5e-8; the
// bounds below keep everything above s - 2e-8, far outside the few ulps by
// which the bound's own arithmetic may differ from the exact route.
constexpr double kMargin = 2e-8;
// The cosine bound compares the sum with (t · query norm) · stored norm
// where the exact route divides the sum by query norm · stored norm. Both
// agree to a few ulps only while those products are normal numbers: near
// the subnormal range (or past overflow) they round on a coarse grid and
// the two routes can part by far more than kMargin. Pairs whose norms fall
// outside these limits are never dropped, only scored.
constexpr double kLeastRoot = 1e-280, kMostRoot = 1e280;
constexpr double kLeastDen = 1e-290, kMostDen = 1e290;

// ranks_before, inlined where candidates are compared by the thousand.
inline bool better(const Ranked& a, const Ranked& b) {
    if (a.key.similarity != b.key.similarity) return a.key.similarity > b.key.similarity;
    if (a.key.ts != b.key.ts) return a.key.ts < b.key.ts;
    return a.key.index < b.key.index;
}

// The finishing steps of metric.cpp's kernels, for one pair.
double cosine_similarity_of(double cos) {
    return std::fabs(cos) <= 8.988465674311579e307 ? (cos + 1.0) * 0.5 : cos * 0.5 + 0.5;
}

double finish_cosine(double dot, double query_root, double stored_root) {
    const double den = query_root * stored_root;
    const double cos = den == 0.0 ? 0.0 : dot / den;
    return round_similarity(cosine_similarity_of(cos));
}

double finish_euclid(double sum) { return round_similarity(1.0 / (std::sqrt(sum) + 1.0)); }

// The candidates of one query seen by one participant: everything offered
// that could still be among the best `keep`. Entries gather until twice
// `keep`, then the best `keep` are kept and the worst of them becomes the
// floor below which nothing is taken: O(1) per offer, amortized.
class Keeper {
public:
    void reset(std::size_t keep) {
        keep_ = keep;
        items_.clear();
        full_ = false;
    }

    bool full() const { return full_; }
    double floor_similarity() const { return floor_similarity_; }

    void offer(const Ranked& r) {
        if (keep_ == 0 || (full_ && !better(r, floor_))) return;
        if (items_.capacity() == 0) items_.reserve(2 * keep_);
        items_.push_back(r);
        if (items_.size() >= 2 * keep_) compact();
    }

    std::vector<Ranked>& items() { return items_; }

private:
    void compact() {
        std::nth_element(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(keep_ - 1), items_.end(), better);
        items_.resize(keep_);
        floor_ = items_[keep_ - 1];
        floor_similarity_ = items_[keep_ - 1].similarity;
        full_ = true;
    }

    std::size_t keep_ = 0;
    std::vector<Ranked> items_;
    bool full_ = false;
    Ranked floor_{};
    double floor_similarity_ = kNaN;
};

// Eight queries (lanes past the real ones repeat the last and are ignored),
// their values transposed: value m of lane l at values[m * kLanes + l].
struct Batch {
    std::size_t first = 0;  // the first query's number
    std::size_t real = 0;   // lanes holding a query
    std::size_t widest = 0;
    const double* values = nullptr;
    double root[kLanes] = {};
    std::int64_t eligible[kLanes] = {};  // 0 in lanes without a query
};

// One batch against stored fingerprints [begin, end).
struct TileJob {
    Metric metric;
    const StoredView* stored;
    const std::int64_t* ends;
    const Batch* batch;
    std::size_t begin, end;
    Keeper* keepers;  // the participant's, indexed by query number
};

// The bound of each lane from its keeper's floor (see score_group).
void lane_bounds(Metric metric, const Batch& b, const Keeper* keepers, double* bound) {
    for (std::size_t l = 0; l < kLanes; ++l) {
        const Keeper& k = keepers[b.first + std::min(l, b.real - 1)];
        const double floor = k.full() ? k.floor_similarity() : kNaN;
        if (metric == Metric::Cosine) {
            const bool exact_enough = b.root[l] >= kLeastRoot && b.root[l] <= kMostRoot;
            bound[l] = exact_enough ? (2.0 * (floor - kMargin) - 1.0) * b.root[l] : kNaN;
        } else {
            const double least = floor - kMargin;
            const double reach = least > 0.0 ? 1.0 / least - 1.0 : kInf;  // no floor: nothing dropped
            bound[l] = reach * reach * (1.0 + 1e-9);
        }
    }
}

// Lanes whose pair cannot reach the floor, from the sums of fingerprint i:
// cosine: dot < t · den, t the cosine the floor needs (NaN without a floor
// or with a query norm out of range: no lane is dropped), and den within
// the limits above; euclid: the sum of squares above
// the square of the largest distance the floor allows. `keep`: the lanes
// kept (all bits set); lanes past the query's limit and padding are zero.
template <std::size_t V, bool Cosine>
__attribute__((always_inline)) inline void kept_lanes(const typename Vec<V>::Values& sum,
                                                     const typename Vec<V>::Values& bound,
                                                     const typename Vec<V>::Values& root,
                                                     const typename Vec<V>::Mask& eligible, const StoredView& stored,
                                                     std::size_t n, typename Vec<V>::Mask& keep) {
    typename Vec<V>::Mask drop;
    if constexpr (Cosine) {
        const double stored_root = stored.root_norms[n];
        const typename Vec<V>::Values den = root * stored_root;
        drop = (sum < bound * stored_root) & (den >= kLeastDen) & (den <= kMostDen);
    } else {
        drop = sum > bound;
    }
    keep = ~drop & (static_cast<std::int64_t>(n) < eligible);
}

template <std::size_t V, bool Cosine, std::size_t G>
__attribute__((always_inline)) inline void score_group(const TileJob& job, const typename Vec<V>::Values* bound,
                                                      const typename Vec<V>::Values* root,
                                                      const typename Vec<V>::Mask* eligible, std::size_t i,
                                                      const typename Vec<V>::Values (&acc)[G][Vec<V>::per_batch]) {
    using Mask = typename Vec<V>::Mask;
    constexpr std::size_t H = Vec<V>::per_batch;
    Mask keep[G][H];
    Mask any{};
    for (std::size_t g = 0; g < G; ++g)
        for (std::size_t h = 0; h < H; ++h) {
            kept_lanes<V, Cosine>(acc[g][h], bound[h], root[h], eligible[h], *job.stored, i + g, keep[g][h]);
            any |= keep[g][h];
        }
    std::int64_t any_lane = 0;
    for (std::size_t l = 0; l < V; ++l) any_lane |= any[l];
    if (any_lane == 0) return;  // the usual case once the floors are up
    const Batch& b = *job.batch;
    for (std::size_t g = 0; g < G; ++g) {
        const std::size_t n = i + g;
        for (std::size_t l = 0; l < kLanes; ++l) {
            if (keep[g][l / V][l % V] == 0) continue;
            const double sum = acc[g][l / V][l % V];
            double sim;
            if constexpr (Cosine) {
                sim = finish_cosine(sum, b.root[l], job.stored->root_norms[n]);
            } else {
                sim = finish_euclid(sum);
            }
            job.keepers[b.first + l].offer(Ranked{RankKey{total_order_key(sim), job.ends[n], n}, sim});
        }
    }
}

// G stored fingerprints from i against the batch: each stored value is
// loaded once for eight queries, G sums per lane run side by side.
template <std::size_t V, bool Cosine, std::size_t G>
__attribute__((always_inline)) inline void score_run(const TileJob& job, const typename Vec<V>::Values* bound,
                                                    const typename Vec<V>::Values* root,
                                                    const typename Vec<V>::Mask* eligible, std::size_t i) {
    using Values = typename Vec<V>::Values;
    constexpr std::size_t H = Vec<V>::per_batch;
    const std::size_t dim = job.stored->dim;
    const double* qv = job.batch->values;
    const double* fp = job.stored->values + i * dim;
    Values acc[G][H];
    for (std::size_t g = 0; g < G; ++g)
        for (std::size_t h = 0; h < H; ++h) acc[g][h] = Values{};
    for (std::size_t m = 0; m < dim; ++m) {
        Values q[H];
        for (std::size_t h = 0; h < H; ++h) __builtin_memcpy(&q[h], qv + m * kLanes + h * V, sizeof(Values));
        for (std::size_t g = 0; g < G; ++g) {
            const double c = fp[g * dim + m];  // broadcast to every lane
            for (std::size_t h = 0; h < H; ++h) {
                if constexpr (Cosine) {
                    acc[g][h] += q[h] * c;
                } else {
                    const Values d = q[h] - c;
                    acc[g][h] += d * d;
                }
            }
        }
    }
    score_group<V, Cosine, G>(job, bound, root, eligible, i, acc);
}

// The batch against the job's fingerprints, the bounds brought up to the
// keepers' floors every kBoundEvery fingerprints.
constexpr std::size_t kBoundEvery = 64;

template <std::size_t V, bool Cosine, std::size_t G>
__attribute__((always_inline)) inline void run_tile(const TileJob& job) {
    using Values = typename Vec<V>::Values;
    using Mask = typename Vec<V>::Mask;
    constexpr std::size_t H = Vec<V>::per_batch;
    Mask eligible[H];
    Values root[H];
    for (std::size_t h = 0; h < H; ++h) {
        __builtin_memcpy(&eligible[h], job.batch->eligible + h * V, sizeof(Mask));
        __builtin_memcpy(&root[h], job.batch->root + h * V, sizeof(Values));
    }
    for (std::size_t begin = job.begin; begin < job.end; begin += kBoundEvery) {
        const std::size_t end = std::min(job.end, begin + kBoundEvery);
        double bounds[kLanes];
        lane_bounds(job.metric, *job.batch, job.keepers, bounds);
        Values bound[H];
        for (std::size_t h = 0; h < H; ++h) __builtin_memcpy(&bound[h], bounds + h * V, sizeof(Values));
        std::size_t i = begin;
        for (; i + G <= end; i += G) score_run<V, Cosine, G>(job, bound, root, eligible, i);
        for (; i < end; ++i) score_run<V, Cosine, 1>(job, bound, root, eligible, i);
    }
}

template <std::size_t V, std::size_t G>
__attribute__((always_inline)) inline void run_tile_of(const TileJob& job) {
    if (job.metric == Metric::Cosine) {
        run_tile<V, true, G>(job);
    } else {
        run_tile<V, false, G>(job);
    }
}

// Wider instructions where the processor has them; every build gives the
// same bits (separate multiplies and adds, nothing fused).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Eight vector sums in flight keep both adders busy through their latency.
__attribute__((target("avx512f"))) void tile_avx512(const TileJob& job) { run_tile_of<8, 8>(job); }
__attribute__((target("avx2"))) void tile_avx2(const TileJob& job) { run_tile_of<4, 4>(job); }
#endif
void tile_plain(const TileJob& job) { run_tile_of<2, 2>(job); }

using TileFn = void (*)(const TileJob&);

// The widest instructions the processor has, or narrower ones where the
// environment variable PLENKO_SIMD says "avx2" or "plain" (the results are
// the same; this only lets them be compared).
TileFn pick_tile_fn() {
    const char* asked = std::getenv("PLENKO_SIMD");
    const std::string_view want = asked != nullptr ? asked : "";
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    if (want != "plain" && want != "avx2" && __builtin_cpu_supports("avx512f")) return tile_avx512;
    if (want != "plain" && __builtin_cpu_supports("avx2")) return tile_avx2;
#endif
    return tile_plain;
}

std::vector<Batch> make_batches(std::span<const SharedQuery* const> queries, std::size_t dim,
                                std::vector<double>& values) {
    const std::size_t q = queries.size();
    std::vector<Batch> batches((q + kLanes - 1) / kLanes);
    values.assign(batches.size() * dim * kLanes, 0.0);
    for (std::size_t bi = 0; bi < batches.size(); ++bi) {
        Batch& b = batches[bi];
        b.first = bi * kLanes;
        b.real = std::min(kLanes, q - b.first);
        double* out = values.data() + bi * dim * kLanes;
        for (std::size_t l = 0; l < kLanes; ++l) {
            const SharedQuery& sq = *queries[b.first + std::min(l, b.real - 1)];
            for (std::size_t m = 0; m < dim; ++m) out[m * kLanes + l] = sq.query->values[m];
            b.root[l] = sq.query->root_sq;
            b.eligible[l] = l < b.real ? static_cast<std::int64_t>(sq.eligible) : 0;
            b.widest = std::max(b.widest, static_cast<std::size_t>(b.eligible[l]));
        }
        b.values = out;
    }
    return batches;
}

// The best `candidates[r]` of each query, best first.
std::vector<std::vector<Ranked>> shared_scan(Metric metric, const StoredView& stored, const std::int64_t* ends,
                                             std::span<const SharedQuery* const> queries,
                                             std::span<const std::size_t> candidates) {
    static const TileFn tile_fn = pick_tile_fn();
    const std::size_t q = queries.size();
    std::vector<double> values;
    const std::vector<Batch> batches = make_batches(queries, stored.dim, values);
    std::size_t widest = 0;
    for (const Batch& b : batches) widest = std::max(widest, b.widest);

    WorkerPool& pool = worker_pool();
    const std::size_t slots = participants(pool);
    std::vector<std::vector<Keeper>> keepers(slots, std::vector<Keeper>(q));
    for (auto& per_slot : keepers)
        for (std::size_t r = 0; r < q; ++r) per_slot[r].reset(candidates[r]);

    const std::size_t tile = std::max<std::size_t>(32, kTileBytes / (sizeof(double) * std::max<std::size_t>(stored.dim, 1)));
    const std::size_t tiles = (widest + tile - 1) / tile;
    parallel_for(pool, tiles, 1, [&](std::size_t slot, std::size_t first_tile, std::size_t last_tile) {
        Keeper* mine = keepers[slot].data();
        for (std::size_t t = first_tile; t < last_tile; ++t) {
            const std::size_t begin = t * tile;
            const std::size_t end = std::min(widest, begin + tile);
            for (const Batch& b : batches) {
                if (b.widest <= begin) continue;
                tile_fn(TileJob{metric, &stored, ends, &b, begin, std::min(end, b.widest), mine});
            }
        }
    });

    std::vector<std::vector<Ranked>> out(q);
    for (std::size_t r = 0; r < q; ++r) {
        std::vector<Ranked>& all = out[r];
        for (std::size_t s = 0; s < slots; ++s) {
            std::vector<Ranked>& part = keepers[s][r].items();
            all.insert(all.end(), part.begin(), part.end());
            std::vector<Ranked>().swap(part);
        }
        const std::size_t keep = candidates[r];
        if (all.size() > keep) {
            std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(keep), all.end(), better);
            all.resize(keep);
        }
        std::sort(all.begin(), all.end(), better);
    }
    return out;
}

}  // namespace

std::vector<std::vector<Ranked>> shared_search(Metric metric, const StoredView& stored, const std::int64_t* ends,
                                               std::span<const SharedQuery> queries) {
    // pick_distinct needs at most candidates_needed(...) of the best, but
    // near-duplicates of the best episodes fill only the first few dozen
    // places: a first pass keeps a quarter of the bound (at least 2k), and
    // only a query whose walk ran out of candidates before k episodes is
    // scanned again with the whole bound.
    const std::size_t q = queries.size();
    std::vector<const SharedQuery*> all(q);
    std::vector<std::size_t> needed(q), first(q);
    for (std::size_t r = 0; r < q; ++r) {
        const SharedQuery& sq = queries[r];
        all[r] = &sq;
        needed[r] = candidates_needed(sq.k, sq.spacing, sq.eligible);
        first[r] = std::min(needed[r], std::max(2 * sq.k, needed[r] / 4));
    }
    std::vector<std::vector<Ranked>> picked(q);
    std::vector<const SharedQuery*> again;
    std::vector<std::size_t> again_rows, again_needed;
    const auto best = shared_scan(metric, stored, ends, all, first);
    for (std::size_t r = 0; r < q; ++r) {
        picked[r] = pick_distinct(best[r], queries[r].k, queries[r].spacing);
        if (picked[r].size() < queries[r].k && first[r] < needed[r]) {
            again.push_back(&queries[r]);
            again_rows.push_back(r);
            again_needed.push_back(needed[r]);
        }
    }
    if (!again.empty()) {
        const auto more = shared_scan(metric, stored, ends, again, again_needed);
        for (std::size_t j = 0; j < again.size(); ++j)
            picked[again_rows[j]] = pick_distinct(more[j], again[j]->k, again[j]->spacing);
    }
    return picked;
}

}  // namespace plenko
