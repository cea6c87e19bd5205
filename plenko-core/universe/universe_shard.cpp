/*
 * Holds one shard of a universe of symbols, each with its tick times, feature rows, cut
 * fingerprints and, under cosine, their norms, and answers nearest-window searches over them. fit
 * and append feed indicators and cut windows into fingerprints; when normalization uses index
 * statistics, new windows are only counted and stale_ is set until set_stats supplies statistics
 * and cut_all cuts every window. sums and square_sums give the owner exact per-dimension totals
 * from which those statistics are formed. A search first narrows each symbol's windows with
 * eligible, then scans them in parallel into per-slot best lists, merges those, and decodes each
 * kept index back to a symbol and window, dropping windows too close to a better one.
 */
#include "plenko-core/universe/universe_shard.hpp"

#include "plenko-core/search/scan.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "plenko-core/schema/spec_value.hpp"
#include "plenko-core/search/episodes.hpp"
#include "plenko-core/search/metric.hpp"
#include "plenko-core/search/scan.hpp"
#include "plenko-core/search/worker_pool.hpp"
#include "plenko-core/universe/exact_sum.hpp"
#include "plenko-core/universe/segments.hpp"

namespace plenko {

namespace {

// Items per piece of parallel work: enough that handing a piece out costs
// little beside doing it.
std::size_t min_piece(std::size_t work_per_item) {
    // Work 1 per item gives 65536 items per piece; dim 2048 gives 32, raised to the floor of 64;
    // work 0 is treated as 1.
    return std::max<std::size_t>(64, 65536 / std::max<std::size_t>(work_per_item, 1));
}

// The symbol's rank in the top bits of a ranking key's index, its window's
// end position below: index order is then symbol order, then position.
constexpr unsigned kPositionBits = 40;

}  // namespace

// bars_needed_ is warmup plus window minus one: warmup 20 with window 10 gives 29.
UniverseShard::UniverseShard(FingerprintSpec spec, std::size_t width, std::size_t warmup, std::size_t dim)
    : spec_(std::move(spec)),
      width_(width),
      window_(static_cast<std::size_t>(spec_.window)),
      dim_(dim),
      bars_needed_(warmup + window_ - 1) {
    // Index-statistic modes get rescaling vectors of dim_ entries from the start, built from
    // default statistics.
    if (uses_index_stats(spec_.normalize)) set_rescaling(std::vector<DimStats>(dim_));
}

// The spec is validated for its dimension before the features are built, and either failure is
// passed on unchanged; the one feature build yields the width and longest warmup the shard keeps.
Expected<UniverseShard, EngineError> UniverseShard::create(FingerprintSpec spec) {
    auto dim = validate_spec(spec);
    if (!dim) return unexpected(std::move(dim).error());
    auto set = FeatureSet::build(spec.features);
    if (!set) return unexpected(std::move(set).error());
    const std::size_t width = set->width(), warmup = set->longest_warmup();
    return UniverseShard(std::move(spec), width, warmup, static_cast<std::size_t>(*dim));
}

// rows.columns is sized to width_ so that every feature has its column even before any row exists.
UniverseShard::Series UniverseShard::fresh_series() const {
    Series s{.set = std::move(*FeatureSet::build(spec_.features)),  // cannot fail: create() built the same
             .ticks = {},
             .rows = {},
             .store = FingerprintStore(dim_),
             .norms = {},
             .needs_replay = false};
    s.rows.columns.resize(width_);
    return s;
}

void UniverseShard::set_rescaling(std::vector<DimStats> stats) {
    stats_ = std::move(stats);
    // ZScore shifts by the mean and divides by the standard deviation; other modes shift by the
    // minimum and divide by the range, so with min 2 and max 6 a value of 5 becomes 0.75.
    const bool z = spec_.normalize == NormalizeMode::ZScore;
    rescaling_.shift.resize(stats_.size());
    rescaling_.divisor.resize(stats_.size());
    for (std::size_t j = 0; j < stats_.size(); ++j) {
        rescaling_.shift[j] = z ? stats_[j].mean : stats_[j].min;
        rescaling_.divisor[j] = z ? stats_[j].std : stats_[j].max - stats_[j].min;
    }
}

// Fingerprints [begin, end) of one symbol, as the analog index cuts them:
// feature k of fingerprint n is rows k, n .. n + window - 1, rescaled by
// (v - shift) / divisor (0.0 where the divisor is exactly zero) under the
// index statistics, z-normalized per feature under "window"; the cosine
// norm is √(Σ v²) added in index order.
void UniverseShard::cut_range(const Series& s, std::size_t begin, std::size_t end, double* out, double* norms) const {
    // out points at fingerprint begin, not at fingerprint 0; each fingerprint is laid out feature
    // by feature, so with window 3 feature 1 of fingerprint n fills entries 3 to 5 from rows n to
    // n+2 of column 1.
    const bool rescale = uses_index_stats(spec_.normalize);
    for (std::size_t n = begin; n < end; ++n) {
        double* fp = out + (n - begin) * dim_;
        for (std::size_t k = 0; k < width_; ++k) {
            const double* src = s.rows.columns[k].data() + n;
            double* dst = fp + k * window_;
            if (rescale) {
                // Shift and divisor are per dimension, k times window plus i, matching the
                // fingerprint layout.
                const double* shift = rescaling_.shift.data() + k * window_;
                const double* divisor = rescaling_.divisor.data() + k * window_;
                for (std::size_t i = 0; i < window_; ++i)
                    dst[i] = divisor[i] == 0.0 ? 0.0 : (src[i] - shift[i]) / divisor[i];
            } else {
                std::copy_n(src, window_, dst);
            }
        }
    }
    // Per-window normalization runs after rescaling or copying, and norms are taken last so they
    // match the stored values.
    if (spec_.normalize == NormalizeMode::Window) normalize_each_window_of(out, end - begin, dim_, width_, window_);
    if (norms != nullptr)
        for (std::size_t n = begin; n < end; ++n) norms[n - begin] = root_sum_squares({out + (n - begin) * dim_, dim_});
}

// Sizes every store and norm array first, on this thread, so the parallel pieces below only write
// into disjoint slots already allocated; symbols without a full window get no segment.
void UniverseShard::cut_all() {
    const bool cosine = spec_.metric == Metric::Cosine;
    std::vector<Segment> all;
    for (std::size_t id = 0; id < series_.size(); ++id) {
        Series& s = series_[id];
        const std::size_t count = fingerprints_of(s.rows.size());
        s.store.assign(count, count / 16 + 64);
        s.norms.assign(cosine ? count : 0, 0.0);
        if (count > 0) all.push_back(Segment{id, 0, count});
    }
    const Segments segments(std::move(all));
    for_each_piece(segments, min_piece(dim_), [&](std::size_t, std::size_t id, std::size_t begin, std::size_t end) {
        Series& s = series_[id];
        // Each piece writes its own fingerprints: the blocks were sized above.
        double* out = const_cast<double*>(s.store.at(begin));
        cut_range(s, begin, end, out, cosine ? s.norms.data() + begin : nullptr);
    });
    // All windows now match the current statistics.
    stale_ = false;
}

// Fresh series are built apart from series_, so an interrupted fit returns false and leaves every
// symbol as it was.
bool UniverseShard::fit(std::span<const SymbolBars> inputs, Interrupt& interrupt) {
    std::vector<Series> fresh(inputs.size());
    for (auto& s : fresh) s = fresh_series();
    // Indicators are fed one symbol per piece: each symbol's run is a chain.
    // The calling thread (slot 0) polls the interrupt, the workers read its
    // flag; the fresh series are moved in only once every one is fed.
    parallel_for(
        worker_pool(), inputs.size(), 1,
        [&](std::size_t slot, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const SymbolBars& in = inputs[i];
                Series& s = fresh[i];
                // Only slot 0, the calling thread, is told it may poll the interrupt; a stop
                // abandons the rest of the piece.
                if (interrupt.stopped() || !s.set.feed_many(in.bars, 0, &s.rows, interrupt, slot == 0)) return;
                s.ticks.assign(in.ticks, in.ticks + in.bars.size);
            }
        },
        interrupt.active() ? &interrupt : nullptr);
    if (interrupt.stopped()) return false;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::size_t id = inputs[i].id;
        // Each id must name an existing symbol, which is replaced, or equal the current count,
        // which appends it.
        if (id == series_.size())
            series_.push_back(std::move(fresh[i]));
        else
            series_[id] = std::move(fresh[i]);
    }
    // Under index statistics the windows are only counted, with no cutting, since the statistics
    // will change.
    if (uses_index_stats(spec_.normalize)) {
        // The universe's statistics move: the owner sets them again, which
        // cuts every window. Until then the windows are counted, not cut.
        for (const SymbolBars& in : inputs) {
            const std::size_t count = fingerprints_of(series_[in.id].rows.size());
            series_[in.id].store.assign(count, 0);
        }
        stale_ = true;
        return true;
    }
    // Only the symbols fitted now need cutting.
    const bool cosine = spec_.metric == Metric::Cosine;
    // Without index statistics a window's fingerprint depends on its own rows only, so existing
    // symbols keep theirs.
    std::vector<Segment> todo;
    for (const SymbolBars& in : inputs) {
        Series& s = series_[in.id];
        const std::size_t count = fingerprints_of(s.rows.size());
        s.store.assign(count, count / 16 + 64);
        s.norms.assign(cosine ? count : 0, 0.0);
        if (count > 0) todo.push_back(Segment{in.id, 0, count});
    }
    const Segments segments(std::move(todo));
    for_each_piece(segments, min_piece(dim_), [&](std::size_t, std::size_t id, std::size_t begin, std::size_t end) {
        Series& s = series_[id];
        cut_range(s, begin, end, const_cast<double*>(s.store.at(begin)), cosine ? s.norms.data() + begin : nullptr);
    });
    return true;
}

// On a failed feed the rows are cut back to their earlier count and ticks are left unchanged, but
// the feature set may have advanced, so the symbol is marked for replay.
bool UniverseShard::append(std::size_t id, const CandleColumns& bars, const std::int64_t* ticks, Interrupt& interrupt) {
    Series& s = series_[id];
    const std::size_t before = s.store.count();
    const std::size_t rows_before = s.rows.size();
    // Feeding resumes at the current tick count as the first position.
    if (!s.set.feed_many(bars, static_cast<std::int64_t>(s.ticks.size()), &s.rows, interrupt)) {
        s.rows.truncate(rows_before);
        s.needs_replay = true;
        return false;
    }
    s.ticks.insert(s.ticks.end(), ticks, ticks + bars.size);
    const std::size_t after = fingerprints_of(s.rows.size());
    // Too few new rows to complete a window: nothing to cut.
    if (after == before) return true;
    if (uses_index_stats(spec_.normalize)) {
        // Room for the new windows; they are cut with the next statistics.
        for (std::size_t n = before; n < after; ++n) s.store.push();
        stale_ = true;
        return true;
    }
    const bool cosine = spec_.metric == Metric::Cosine;
    // Each new window is cut singly into a freshly pushed slot, its norm pushed beside it under
    // cosine.
    for (std::size_t n = before; n < after; ++n) {
        double norm = 0.0;
        cut_range(s, n, n + 1, s.store.push(), cosine ? &norm : nullptr);
        if (cosine) s.norms.push_back(norm);
    }
    return true;
}

// Rebuilds indicator state by feeding the bars with no row output, so the stored rows stay as they
// are; on failure needs_replay stays set.
bool UniverseShard::replay(std::size_t id, const CandleColumns& bars, Interrupt& interrupt) {
    Series& s = series_[id];
    s.set = std::move(*FeatureSet::build(spec_.features));
    if (!s.set.feed_many(bars, 0, nullptr, interrupt)) return false;
    s.needs_replay = false;
    return true;
}

// Returns the total window count over all symbols; dimension j reads feature j / window at offset
// j % window, so with window 10 dimension 23 is feature 2, offset 3. Each dimension writes its own
// kLimbs limbs, kSpecials counts and min and max, so the buffers must hold dim_ of each.
std::size_t UniverseShard::sums(std::uint64_t* limbs, std::uint64_t* specials, double* min, double* max) const {
    std::size_t windows = 0;
    for (const Series& s : series_) windows += fingerprints_of(s.rows.size());
    // One dimension per piece, over every symbol: dimension (k, i) runs over
    // feature k of rows i .. i + count - 1 of each symbol.
    parallel_for(worker_pool(), dim_, 1, [&](std::size_t, std::size_t begin, std::size_t end) {
        ExactSum sum;
        for (std::size_t j = begin; j < end; ++j) {
            sum.clear();
            const std::size_t k = j / window_, i = j % window_;
            // With no windows the minimum stays +infinity and the maximum -infinity.
            double lo = std::numeric_limits<double>::infinity(), hi = -lo;
            for (const Series& s : series_) {
                const std::size_t count = fingerprints_of(s.rows.size());
                const double* col = s.rows.columns[k].data() + i;
                for (std::size_t n = 0; n < count; ++n) {
                    const double v = col[n];
                    sum.add(v);
                    lo = v < lo ? v : lo;  // a NaN never becomes the minimum or maximum
                    hi = v > hi ? v : hi;
                }
            }
            sum.write(limbs + j * ExactSum::kLimbs, specials + j * ExactSum::kSpecials);
            min[j] = lo;
            max[j] = hi;
        }
    });
    return windows;
}

// Same walk as sums, over squared deviations from the caller's mean; each square is rounded, but
// their sum is exact, so it does not depend on piece boundaries.
void UniverseShard::square_sums(std::span<const double> mean, std::uint64_t* limbs, std::uint64_t* specials) const {
    parallel_for(worker_pool(), dim_, 1, [&](std::size_t, std::size_t begin, std::size_t end) {
        ExactSum sum;
        for (std::size_t j = begin; j < end; ++j) {
            sum.clear();
            const std::size_t k = j / window_, i = j % window_;
            const double m = mean[j];
            for (const Series& s : series_) {
                const std::size_t count = fingerprints_of(s.rows.size());
                const double* col = s.rows.columns[k].data() + i;
                for (std::size_t n = 0; n < count; ++n) {
                    const double d = col[n] - m;
                    sum.add(d * d);
                }
            }
            sum.write(limbs + j * ExactSum::kLimbs, specials + j * ExactSum::kSpecials);
        }
    });
}

void UniverseShard::set_stats(std::vector<DimStats> stats) {
    // Statistics are padded or cut to dim_ entries, or to none when the mode does not use them.
    stats.resize(uses_index_stats(spec_.normalize) ? dim_ : 0);
    set_rescaling(std::move(stats));
    // New statistics change every fingerprint, so all windows are cut again.
    if (uses_index_stats(spec_.normalize)) cut_all();
}

// Unlike set_stats, nothing is cut: the stored fingerprints are taken as already cut under these
// statistics.
void UniverseShard::restore_stats(std::vector<DimStats> stats) {
    stats.resize(uses_index_stats(spec_.normalize) ? dim_ : 0);
    set_rescaling(std::move(stats));
    stale_ = false;
}

// Applies to a query the same normalization the stored fingerprints got: index statistics first,
// then per-window.
void UniverseShard::normalize(std::span<double> values) const {
    if (uses_index_stats(spec_.normalize)) apply(values, stats_, spec_.normalize);
    if (spec_.normalize == NormalizeMode::Window) normalize_each_window(values.data(), width_, window_);
}

// The query is the last window of rows from a fresh feature set; with fewer rows than the window,
// usable holds the row count and values stays empty.
RawQuery UniverseShard::raw_query(const CandleColumns& bars) const {
    auto set = FeatureSet::build(spec_.features);  // cannot fail: create() built the same features
    RowColumns rows;
    set->feed_many(bars, 0, &rows);
    RawQuery q;
    const std::size_t r = rows.size();
    q.usable = r;
    if (r < window_) return q;
    q.values.resize(dim_);
    for (std::size_t k = 0; k < rows.columns.size(); ++k)
        std::copy_n(rows.columns[k].data() + (r - window_), window_, q.values.data() + k * window_);
    q.first_bar = static_cast<std::size_t>(rows.positions[r - window_]);
    q.last_bar = static_cast<std::size_t>(rows.positions[r - 1]);
    return q;
}

// Counts windows whose end position is at or before position; window n ends at row n + window - 1,
// so with window 3 and positions 0 to 4, position 3 gives 2.
std::size_t UniverseShard::ending_through(std::size_t id, std::int64_t position) const {
    const RowColumns& rows = series_[id].rows;
    if (rows.size() < window_) return 0;
    const auto first = rows.positions.begin() + static_cast<std::ptrdiff_t>(window_ - 1);
    return static_cast<std::size_t>(std::upper_bound(first, rows.positions.end(), position) - first);
}

// The window whose end is exactly position, found by binary search over ascending end positions;
// none if no window ends there.
std::optional<std::size_t> UniverseShard::ending_at(std::size_t id, std::int64_t position) const {
    const RowColumns& rows = series_[id].rows;
    if (rows.size() < window_) return std::nullopt;
    const auto first = rows.positions.begin() + static_cast<std::ptrdiff_t>(window_ - 1);
    const auto it = std::lower_bound(first, rows.positions.end(), position);
    if (it == rows.positions.end() || *it != position) return std::nullopt;
    return static_cast<std::size_t>(it - first);
}

// Each symbol's windows start eligible up to its stored count; lo and hi, when set, mark a run to
// exclude.
std::vector<Eligible> UniverseShard::eligible(const ShardQuery& query) const {
    std::vector<Eligible> out(series_.size());
    for (std::size_t id = 0; id < series_.size(); ++id) {
        const Series& s = series_[id];
        Eligible& e = out[id];
        e.upto = s.store.count();
        if (query.before) {
            const auto after = std::upper_bound(s.ticks.begin(), s.ticks.end(), *query.before);
            // last_bar is the index of the last tick at or before the cutoff, or -1 when there is
            // none; windows must end at least longest bars before it.
            const std::int64_t last_bar = static_cast<std::int64_t>(after - s.ticks.begin()) - 1;
            e.upto = std::min(e.upto, ending_through(id, last_bar - query.longest));
        }
        // The query's own symbol is cut at its last allowed end and never gets the concurrent
        // exclusion.
        if (query.own && *query.own == id) {
            e.upto = std::min(e.upto, ending_through(id, query.own_last_end));
        } else if (query.concurrent && e.upto > 0) {
            // Windows are in time order, so those overlapping the span are
            // one run: from the first ending at or after its start to the
            // first starting after its end.
            std::size_t lo = 0, hi = e.upto;
            {
                // First window ending at or after the span's start.
                std::size_t a = 0, b = e.upto;
                while (a < b) {
                    const std::size_t m = a + (b - a) / 2;
                    if (end_tick(s, m) < query.span_start)
                        a = m + 1;
                    else
                        b = m;
                }
                lo = a;
            }
            {
                // First window from lo on that starts after the span's end; windows in lo to hi
                // overlap the span.
                std::size_t a = lo, b = e.upto;
                while (a < b) {
                    const std::size_t m = a + (b - a) / 2;
                    if (start_tick(s, m) <= query.span_end)
                        a = m + 1;
                    else
                        b = m;
                }
                hi = a;
            }
            e.lo = lo;
            e.hi = hi;
        }
    }
    return out;
}

std::vector<ShardHit> UniverseShard::search(const ShardQuery& query, const std::vector<Eligible>& eligible,
                                            Interrupt& interrupt) const {
    std::vector<Segment> pieces;
    for (std::size_t id = 0; id < series_.size(); ++id) {
        const Eligible& e = eligible[id];
        if (e.hi > e.lo) {
            // An excluded run splits the eligible range into the part before lo, capped at upto,
            // and the part from hi to upto.
            if (e.lo > 0) pieces.push_back(Segment{id, 0, std::min(e.lo, e.upto)});
            if (e.hi < e.upto) pieces.push_back(Segment{id, e.hi, e.upto});
        } else if (e.upto > 0) {
            pieces.push_back(Segment{id, 0, e.upto});
        }
    }
    const Segments segments(std::move(pieces));
    const PreparedQuery prepared = prepare_query(spec_.metric, query.values, window_);

    WorkerPool& pool = worker_pool();
    const std::size_t slots = participants(pool);
    // Scratch and best lists are per slot, since a slot is unique among running pieces; DTW
    // scratch is sized only for DTW.
    std::vector<DtwScratch> scratch(slots);
    if (spec_.metric == Metric::Dtw)
        for (DtwScratch& s : scratch) s.fit(dim_, window_);
    const std::size_t keep = candidates_needed(query.k, query.spacing, segments.total());
    std::vector<BestOf> best;
    for (std::size_t i = 0; i < slots; ++i) best.emplace_back(keep);
    // Per participant: the end times and ranking indices of the piece it
    // scans (the scan offers a window under them).
    std::vector<std::vector<std::int64_t>> ends(slots);
    std::vector<std::vector<std::size_t>> indices(slots);
    ScanShare share;
    const bool cosine = spec_.metric == Metric::Cosine;
    // A DTW comparison costs about window times dim, others dim, which sets the piece size.
    const std::size_t work = spec_.metric == Metric::Dtw ? window_ * dim_ : dim_;
    for_each_piece(
        segments, min_piece(work),
        [&](std::size_t slot, std::size_t id, std::size_t begin, std::size_t end) {
            if (interrupt.stopped()) return;
            const Series& s = series_[id];
            std::vector<std::int64_t>& e = ends[slot];
            std::vector<std::size_t>& x = indices[slot];
            e.resize(end - begin);
            x.resize(end - begin);
            // The ranking index packs the symbol's rank above 40 bits and the window's end
            // position below: rank 3 and position 1000 give 3 × 2^40 + 1000, so ties order by
            // rank, then position.
            const std::uint64_t rank = static_cast<std::uint64_t>(query.ranks[id]) << kPositionBits;
            for (std::size_t n = begin; n < end; ++n) {
                e[n - begin] = end_tick(s, n);
                x[n - begin] =
                    static_cast<std::size_t>(rank | static_cast<std::uint64_t>(s.rows.positions[n + window_ - 1]));
            }
            const StoredView piece{s.store.at(begin), dim_, cosine ? s.norms.data() + begin : nullptr};
            // The per-slot end and index buffers are reused from piece to piece and are offered
            // piece-locally from offset 0.
            scan_best(prepared, piece, 0, end - begin, e.data(), best[slot], share, scratch[slot], interrupt, slot == 0,
                      x.data());
        },
        &interrupt);
    // An interrupted search returns no hits.
    if (interrupt.stopped()) return {};
    for (std::size_t i = 1; i < slots; ++i) best[0].merge(best[i]);
    const std::vector<Ranked> ranked = best[0].take_sorted();

    // Ranks back to symbols.
    std::vector<std::pair<std::int64_t, std::size_t>> order;
    // Pairs sorted by rank let a decoded rank be found by binary search.
    for (std::size_t id = 0; id < series_.size(); ++id) order.emplace_back(query.ranks[id], id);
    std::sort(order.begin(), order.end());

    // Distinct episodes within each symbol: a window ending fewer than
    // `spacing` bars from a better one kept of the same symbol is dropped.
    std::vector<std::vector<std::int64_t>> kept(series_.size());
    std::vector<ShardHit> hits;
    const std::uint64_t position_mask = (std::uint64_t{1} << kPositionBits) - 1;
    for (const Ranked& r : ranked) {
        if (hits.size() == query.k) break;
        const std::uint64_t index = r.key.index;
        const std::int64_t rank = static_cast<std::int64_t>(index >> kPositionBits);
        const auto at = std::lower_bound(order.begin(), order.end(), std::make_pair(rank, std::size_t{0}));
        const std::size_t id = at->second;
        const std::int64_t end = static_cast<std::int64_t>(index & position_mask);
        // Kept ends are sorted per symbol; a window ending fewer than spacing bars from a kept end
        // on either side is skipped: with spacing 5 and 100 kept, 103 is dropped and 105 kept.
        if (query.spacing > 1) {
            std::vector<std::int64_t>& ends = kept[id];
            const auto after = std::lower_bound(ends.begin(), ends.end(), end);
            if (after != ends.end() && *after - end < query.spacing) continue;
            if (after != ends.begin() && end - *(after - 1) < query.spacing) continue;
            ends.insert(after, end);
        }
        // The end position came from a stored window, so a window ending there exists.
        const std::size_t n = *ending_at(id, end);
        const Series& s = series_[id];
        hits.push_back(ShardHit{.symbol = id,
                                .window = n,
                                .similarity = r.similarity,
                                .end_pos = end,
                                .start_pos = s.rows.positions[n],
                                .end_tick = end_tick(s, n),
                                .start_tick = start_tick(s, n)});
    }
    return hits;
}

// The feature set is fresh and has seen none of the restored bars, so a symbol with ticks is
// marked for replay before it can be appended to.
void UniverseShard::restore(std::size_t id, std::vector<std::int64_t> ticks, RowColumns rows, std::vector<double> norms,
                            const double* fingerprints) {
    Series s = fresh_series();
    s.ticks = std::move(ticks);
    s.rows = std::move(rows);
    s.rows.columns.resize(width_);
    s.norms = std::move(norms);
    s.store.assign_view(fingerprints, fingerprints_of(s.rows.size()));
    s.needs_replay = !s.ticks.empty();
    if (id == series_.size())
        series_.push_back(std::move(s));
    else
        series_[id] = std::move(s);
}

}  // namespace plenko
