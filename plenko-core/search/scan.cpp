#include "plenko-core/search/scan.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "indicators/blocks/total_order.hpp"
#include "plenko-core/search/dtw.hpp"

namespace plenko {

namespace {

std::atomic<std::uint64_t> tally_scanned{0};
std::atomic<std::uint64_t> tally_finished{0};
std::atomic<bool> pruning{true};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// total_order_key is its own inverse.
double from_key(std::int64_t key) {
    return std::bit_cast<double>(key ^ ((key >> 63) & std::numeric_limits<std::int64_t>::max()));
}

std::int64_t rounded_key(double s) { return total_order_key(round_similarity(s)); }

// The smallest similarity (not yet rounded, not NaN) whose rounding ranks at
// or above `entry`; every smaller one rounds strictly below it. -inf when
// every value may enter, +inf when none but +inf and NaN may.
double entry_floor(std::int64_t entry) {
    std::int64_t lo = total_order_key(-kInf), hi = total_order_key(kInf);
    if (rounded_key(-kInf) >= entry) return -kInf;
    if (rounded_key(kInf) < entry) return kInf;
    // rounded_key(from_key(lo)) < entry <= rounded_key(from_key(hi))
    // The keys span more than half the range of int64: halve in unsigned.
    while (static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) > 1) {
        const auto mid = static_cast<std::int64_t>(
            static_cast<std::uint64_t>(lo) + (static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo)) / 2);
        (rounded_key(from_key(mid)) < entry ? lo : hi) = mid;
    }
    return from_key(hi);
}

// The smallest distance d >= 0 with round8(1 / (1 + d)) strictly below
// `entry`: a lower bound of at least that abandons. NaN when none does.
double abandon_limit(std::int64_t entry) {
    if (entry == INT64_MIN) return kNaN;
    auto below = [entry](std::uint64_t bits) {
        return rounded_key(distance_similarity(std::bit_cast<double>(bits))) < entry;
    };
    std::uint64_t lo = 0, hi = std::bit_cast<std::uint64_t>(kInf);
    if (!below(hi)) return kNaN;
    if (below(lo)) return 0.0;
    while (hi - lo > 1) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        (below(mid) ? hi : lo) = mid;
    }
    return std::bit_cast<double>(hi);
}

// The entry key this participant may prune with: its own or a shared one.
std::int64_t current_entry(const BestOf& best, const ScanShare& share) {
    return std::max(best.entry_key(), share.entry_key());
}

// How many groups run between looks at the interrupt (cosine and euclid).
constexpr std::size_t kGroupsPerPoll = 16;

bool scan_sums(const PreparedQuery& q, const StoredView& stored, std::size_t begin, std::size_t end,
               const std::int64_t* ends, const std::size_t* indices, BestOf& best, ScanShare& share,
               Interrupt& interrupt, bool caller, bool prune) {
    std::int64_t floor_for = INT64_MIN;
    double floor = -kInf;
    std::int64_t shared = INT64_MIN;
    std::size_t groups = 0;
    for (std::size_t i = begin; i < end; i += kSumLanes) {
        if (++groups % kGroupsPerPoll == 0 && (caller ? interrupt.poll() : interrupt.stopped())) return false;
        const std::size_t count = std::min(kSumLanes, end - i);
        double sim[kSumLanes];
        similarity_group(q, stored, i, count, sim);
        if (prune) {
            const std::int64_t entry = current_entry(best, share);
            if (entry != floor_for) {
                floor = entry_floor(entry);
                floor_for = entry;
            }
        }
        for (std::size_t l = 0; l < count; ++l) {
            if (sim[l] < floor) continue;  // false for NaN: a NaN is always offered
            best.offer(round_similarity(sim[l]), ends[i + l], indices != nullptr ? indices[i + l] : i + l);
        }
        if (prune && best.full() && best.entry_key() > shared) {
            shared = best.entry_key();
            share.raise(shared);
        }
    }
    return true;
}

// The sum of |query - stored| over the values the measure reads: no bound of
// anything, only an estimate of closeness to choose which groups to score
// first. Four partial sums so the loop is not one chain of additions.
double closeness_estimate(const PreparedQuery& q, const double* c, std::size_t count) {
    double s[4] = {};
    std::size_t x = 0;
    for (; x + 4 <= count; x += 4)
        for (std::size_t l = 0; l < 4; ++l) s[l] += std::fabs(q.values[x + l] - c[x + l]);
    for (; x < count; ++x) s[0] += std::fabs(q.values[x] - c[x]);
    const double total = (s[0] + s[1]) + (s[2] + s[3]);
    return total == total ? total : kInf;
}

// Scoring the likely best fingerprints first tightens the abandoning limit
// from the start, whatever order the store is in (near neighbours in time
// usually sit at the end, where the query was taken). The result does not
// depend on the order: every group is still scored or provably abandoned.
// Returns the starts of the groups holding the `keep` candidates closest by
// the estimate, ascending, in scratch.promising; false when the interrupt
// stopped the look.
bool promising_groups(const PreparedQuery& q, const StoredView& stored, std::size_t begin, std::size_t end,
                      std::size_t keep, DtwScratch& scratch, const dtw::Halt& halt) {
    auto& heap = scratch.promising;  // a max-heap of the closest so far
    heap.clear();
    const std::size_t count = std::min(q.values.size(), stored.dim);
    constexpr std::size_t kPerPoll = 4096;
    for (std::size_t i = begin; i < end; ++i) {
        if ((i - begin) % kPerPoll == kPerPoll - 1 && halt.due()) return false;
        const double e = closeness_estimate(q, stored.values + i * stored.dim, count);
        const std::size_t group = begin + (i - begin) / kScoreLanes * kScoreLanes;
        if (heap.size() < keep) {
            heap.emplace_back(e, group);
            std::push_heap(heap.begin(), heap.end());
        } else if (e < heap.front().first) {
            std::pop_heap(heap.begin(), heap.end());
            heap.back() = {e, group};
            std::push_heap(heap.begin(), heap.end());
        }
    }
    for (auto& entry : heap) entry.first = 0.0;  // order by group start alone
    std::sort(heap.begin(), heap.end());
    heap.erase(std::unique(heap.begin(), heap.end()), heap.end());
    return true;
}

// Worth it where a matrix costs far more than the estimate and the store is
// much larger than the groups scored first.
constexpr std::size_t kMostScoredFirst = 64;
constexpr std::size_t kLeastWindowScoredFirst = 8;

bool scan_dtw(const PreparedQuery& q, const StoredView& stored, std::size_t begin, std::size_t end,
              const std::int64_t* ends, const std::size_t* indices, BestOf& best, ScanShare& share, DtwScratch& scratch,
              Interrupt& interrupt, bool caller, bool prune, std::uint64_t& finished) {
    // A NaN in the query makes NaN similarities whose signs, and so ranks,
    // depend on the operations that made them: nothing is pruned then.
    prune = prune && q.finite;
    std::int64_t limit_for = INT64_MIN;
    double limit = kNaN;
    std::int64_t shared = INT64_MIN;
    const dtw::Halt halt{&interrupt, caller};
    // Scores the group from i; false when the interrupt stopped it.
    auto score_group = [&](std::size_t i) {
        const std::size_t count = std::min(kScoreLanes, end - i);
        if (prune) {
            const std::int64_t entry = current_entry(best, share);
            if (entry != limit_for) {
                limit = abandon_limit(entry);
                limit_for = entry;
            }
        }
        const double* starts[kScoreLanes];
        group_starts(stored, i, count, starts);
        double distance[kScoreLanes];
        const dtw::Outcome outcome = dtw::distances(q, starts, stored.dim, scratch, limit, halt, distance);
        if (outcome == dtw::Outcome::Stopped) return false;
        if (outcome == dtw::Outcome::Abandoned) return true;
        finished += count;
        for (std::size_t l = 0; l < count; ++l)
            best.offer(round_similarity(distance_similarity(distance[l])), ends[i + l],
                       indices != nullptr ? indices[i + l] : i + l);
        if (prune && best.full() && best.entry_key() > shared) {
            shared = best.entry_key();
            share.raise(shared);
        }
        return true;
    };
    scratch.promising.clear();
    const std::size_t keep = best.keep();
    if (prune && keep > 0 && keep <= kMostScoredFirst && q.window >= kLeastWindowScoredFirst &&
        end - begin >= 16 * keep * kScoreLanes) {
        if (!promising_groups(q, stored, begin, end, keep, scratch, halt)) return false;
        for (const auto& entry : scratch.promising)
            if (!score_group(entry.second)) return false;
    }
    auto first = scratch.promising.begin();
    const auto last = scratch.promising.end();
    for (std::size_t i = begin; i < end; i += kScoreLanes) {
        if (first != last && first->second == i) {
            ++first;  // scored already
            continue;
        }
        if (!score_group(i)) return false;
    }
    return true;
}

}  // namespace

bool scan_best(const PreparedQuery& query, const StoredView& stored, std::size_t begin, std::size_t end,
               const std::int64_t* ends, BestOf& best, ScanShare& share, DtwScratch& scratch, Interrupt& interrupt,
               bool caller, const std::size_t* indices) {
    if (begin >= end) return true;
    const bool prune = pruning.load(std::memory_order_relaxed);
    std::uint64_t finished = end - begin;
    bool done;
    if (query.metric == Metric::Dtw) {
        finished = 0;
        done = scan_dtw(query, stored, begin, end, ends, indices, best, share, scratch, interrupt, caller, prune,
                        finished);
    } else {
        done = scan_sums(query, stored, begin, end, ends, indices, best, share, interrupt, caller, prune);
    }
    tally_scanned.fetch_add(end - begin, std::memory_order_relaxed);
    tally_finished.fetch_add(finished, std::memory_order_relaxed);
    return done;
}

ScanTally scan_tally() {
    return {tally_scanned.load(std::memory_order_relaxed), tally_finished.load(std::memory_order_relaxed)};
}

void set_pruning(bool on) { pruning.store(on, std::memory_order_relaxed); }

}  // namespace plenko
