#pragma once
// One pass over stored fingerprints for one query that keeps only the best
// entries: scoring, the top-k selection and exact pruning together, so no
// array of every similarity is made.
//
// Pruning never changes the result. An entry enters a BestOf only if its
// rounded similarity ranks at or above the worst entry kept once the BestOf
// is full; the participants of a scan share the best such "entry key" any
// of them holds, since that many entries of at least that similarity exist
// somewhere. A candidate whose rounded similarity is provably strictly below
// it cannot be among the best kept:
// - cosine and euclid: the similarity, not yet rounded, lies below the
//   smallest value that rounds to the entry key (rounding is monotone), so
//   the rounding and the offer are skipped;
// - dtw: a lower bound b of the distance has round8(1 / (1 + b)) strictly
//   below the entry key, so the matrix need not be finished (see dtw.hpp).
// A candidate that could tie is always finished: ties rank by time.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "plenko-core/commands/interrupt.hpp"
#include "plenko-core/search/episodes.hpp"
#include "plenko-core/search/metric.hpp"

namespace plenko {

// What the participants of one scan of one query share.
class ScanShare {
public:
    std::int64_t entry_key() const { return entry_key_.load(std::memory_order_relaxed); }
    // Raises the shared entry key to `key` if that is higher (an atomic maximum).
    void raise(std::int64_t key) {
        std::int64_t seen = entry_key_.load(std::memory_order_relaxed);
        while (key > seen && !entry_key_.compare_exchange_weak(seen, key, std::memory_order_relaxed)) {
        }
    }

private:
    std::atomic<std::int64_t> entry_key_{INT64_MIN};
};

// Scores stored fingerprints [begin, end) against `query` and offers each
// that may rank among the best to `best` (ranked by similarity, then
// ends[i], then indices[i], or i when no indices are given). `caller` is
// true on the thread that polls `interrupt`; returns false when the
// interrupt stopped the scan.
bool scan_best(const PreparedQuery& query, const StoredView& stored, std::size_t begin, std::size_t end,
               const std::int64_t* ends, BestOf& best, ScanShare& share, DtwScratch& scratch, Interrupt& interrupt,
               bool caller, const std::size_t* indices = nullptr);

// Process-wide counts of fingerprints scanned and of those whose measure was
// computed to the end (the others were pruned), for benchmarks.
struct ScanTally {
    std::uint64_t scanned = 0;
    std::uint64_t finished = 0;
};
ScanTally scan_tally();

// Turns pruning off (tests compare the pruned scan with the full one) or on.
void set_pruning(bool on);

}  // namespace plenko
