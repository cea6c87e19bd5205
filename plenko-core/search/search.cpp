/*
 * Answers a match query: the current candles become one query fingerprint, normalized the way the
 * index's spec says, and scan_best scores every stored fingerprint against it across the worker
 * pool. Each participant keeps its own BestOf of size min(k, n) and shares its entry key through
 * one ScanShare, so every participant can prune with the best key any of them holds. The per-slot
 * bests are merged and returned best first as timestamped, labelled entries.
 */
#include "plenko-core/search/search.hpp"

#include <algorithm>
#include <bit>
#include <span>

#include "plenko-core/fingerprints/feature_set.hpp"
#include "plenko-core/fingerprints/index.hpp"
#include "plenko-core/fingerprints/normalize.hpp"
#include "plenko-core/fingerprints/row_window.hpp"
#include "plenko-core/search/episodes.hpp"
#include "plenko-core/search/metric.hpp"
#include "plenko-core/search/scan.hpp"
#include "plenko-core/search/worker_pool.hpp"

namespace plenko {

// The similarity field is the total-order key, so a larger key means a better match; ties go to
// the earlier end, then the lower index.
bool ranks_before(const RankKey& a, const RankKey& b) {
    if (a.similarity != b.similarity) return a.similarity > b.similarity;
    if (a.ts != b.ts) return a.ts < b.ts;
    return a.index < b.index;
}

namespace {

// The query fingerprint: the last `window` usable rows of the current candles.
std::optional<std::vector<double>> query_values(FeatureSet& set, std::size_t window, const std::vector<Candle>& current,
                                                Interrupt& interrupt) {
    RowWindow rows(set.width(), window);
    std::vector<double> row(set.width());
    for (const Candle& c : current) {
        // Polled once per candle, so a stop is seen between candles.
        if (interrupt.poll_now()) return std::nullopt;  // see usable_rows: a candle's cost jumps
        set.feed(c);
        if (set.row(row)) rows.push(row);
    }
    // Fewer than `window` usable rows gives no fingerprint; match_index tells this apart from an
    // interrupt by checking stopped() first.
    if (!rows.is_full()) return std::nullopt;
    return std::move(rows.flatten(0).values);
}

// Items per piece of work: enough that handing out a piece costs little
// beside scoring it.
std::size_t min_piece(Metric metric, std::size_t dim, std::size_t window) {
    // For example, dtw with window 32 and dim 320 gives work 10240, so 65536 / 10240 = 6, which
    // the floor raises to 64; cosine with dim 256 gives 256.
    const std::size_t work = metric == Metric::Dtw ? window * dim : dim;
    return std::max<std::size_t>(64, 65536 / std::max<std::size_t>(work, 1));
}

// The best min(k, n) fingerprints, best first: each participant keeps the
// best of what it scanned (in memory of the result's size) and the kept
// ones are merged. Empty when the interrupt stopped the scan.
std::optional<std::vector<Ranked>> best_of_index(const FingerprintIndex& index, const PreparedQuery& query,
                                                 std::uint64_t k, Interrupt& interrupt) {
    const std::size_t n = index.count();
    // Comparing before the cast keeps a k beyond size_t from truncating.
    const std::size_t keep = k < n ? static_cast<std::size_t>(k) : n;
    WorkerPool& pool = worker_pool();
    const std::size_t slots = participants(pool);
    std::vector<DtwScratch> scratch(slots);
    if (query.metric == Metric::Dtw)
        for (DtwScratch& s : scratch) s.fit(index.dim, query.window);
    std::vector<BestOf> best(slots, BestOf(keep));
    ScanShare share;
    const StoredView stored = index.view();
    parallel_for(
        pool, n, min_piece(query.metric, index.dim, query.window),
        [&](std::size_t slot, std::size_t begin, std::size_t end) {
            // Slot 0 is the one that polls the interrupt; the others only read stopped(). No
            // indices are passed, so each entry's index is its stored position.
            scan_best(query, stored, begin, end, index.ts.data(), best[slot], share, scratch[slot], interrupt,
                      slot == 0);
        },
        &interrupt);
    if (interrupt.stopped()) return std::nullopt;
    // Because the ranking is a strict total order, the best of the per-slot bests are the best
    // overall.
    for (std::size_t slot = 1; slot < slots; ++slot) best[0].merge(best[slot]);
    return best[0].take_sorted();
}

}  // namespace

Expected<MatchResult, EngineError> match_index(const FingerprintIndex* index, const std::vector<Candle>& current,
                                               std::uint64_t k, Interrupt& interrupt) {
    if (index == nullptr) return unexpected(EngineError::data("no index; call `index` first"));
    if (k == 0) return unexpected(EngineError::bad_spec("k must be > 0"));
    const FingerprintSpec& spec = index->spec;
    auto set = FeatureSet::build(spec.features);
    if (!set) return unexpected(std::move(set).error());
    const std::size_t window = static_cast<std::size_t>(spec.window);
    auto values = query_values(*set, window, current, interrupt);
    // Checked before the missing-bars case, so an interrupted feed is reported as an interruption,
    // not as too few bars.
    if (interrupt.stopped()) return unexpected(EngineError::interrupted());
    if (!values) return unexpected(EngineError::data("not enough current bars to form a fingerprint"));
    if (!index->stats.empty()) apply(*values, index->stats, spec.normalize);
    if (spec.normalize == NormalizeMode::Window) normalize_each_window(values->data(), set->width(), window);

    const PreparedQuery query = prepare_query(spec.metric, std::move(*values), window);
    auto ranked = best_of_index(*index, query, k, interrupt);
    if (!ranked) return unexpected(EngineError::interrupted());

    MatchResult result;
    result.indexed = index->count();
    result.entries.reserve(ranked->size());
    for (const Ranked& r : *ranked) {
        // r.key.index is a position in the index, so it also picks the entry's timestamp.
        MatchEntry e{index->ts[r.key.index], r.similarity, std::nullopt};
        if (auto it = index->labels.find(e.ts); it != index->labels.end()) e.label = it->second;
        result.entries.push_back(std::move(e));
    }
    return result;
}

}  // namespace plenko
