/*
 * Turns a candle series into rows of feature values and cuts every run of `window` consecutive
 * rows into one flat fingerprint of width·window values, feature by feature. Fingerprints can be
 * rescaled by statistics taken over the whole index, or normalised window by window, and they are
 * kept with their norms when the metric is cosine. fit builds rows, statistics and fingerprints
 * from scratch. append extends them bar by bar and marks index statistics stale until refresh
 * recomputes them and cuts everything again. replay and restore rebuild feature state or reload
 * saved rows and fingerprints, and search scores queries against the fingerprints that end by a
 * given bar.
 */
#include "plenko-core/analog/analog_core.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "plenko-core/analog/shared_scan.hpp"
#include "plenko-core/commands/allocation.hpp"
#include "plenko-core/schema/spec_value.hpp"
#include "plenko-core/search/episodes.hpp"
#include "plenko-core/search/lanes.hpp"
#include "plenko-core/search/metric.hpp"
#include "plenko-core/search/scan.hpp"
#include "plenko-core/search/search.hpp"
#include "plenko-core/search/worker_pool.hpp"

namespace plenko {

namespace {

// √(Σ v²) of `count` (at most kNormLanes) consecutive fingerprints, side
// by side: each sum still adds its own terms in index order, as
// root_sum_squares does, so the result is bit-identical; the independent
// sums only keep the processor busy.
constexpr std::size_t kNormLanes = 4;

// For a full block of four, the loop over dim is outermost, so each pass adds one term to all four
// sums. Smaller blocks fall back to one root_sum_squares call each.
void lane_norms(const double* fps, std::size_t count, std::size_t dim, double* norms) {
    if (count < kNormLanes) {
        for (std::size_t l = 0; l < count; ++l) norms[l] = root_sum_squares({fps + l * dim, dim});
        return;
    }
    double sum[kNormLanes] = {};
    for (std::size_t j = 0; j < dim; ++j)
        for (std::size_t l = 0; l < kNormLanes; ++l) {
            const double v = fps[l * dim + j];
            sum[l] += v * v;
        }
    for (std::size_t l = 0; l < kNormLanes; ++l) norms[l] = std::sqrt(sum[l]);
}

// Fingerprints [begin, end) from rows kept column by column: feature k of
// fingerprint n is columns[k][n .. n + window - 1]. The values and the
// cosine norm come out exactly as the JSON engine's index computes them.
using lanes::Pair;

// memcpy copies the bytes without requiring the double pointer to meet Pair's alignment.
inline Pair load_pair(const double* p) {
    Pair v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

inline void store_pair(double* p, Pair v) { __builtin_memcpy(p, &v, sizeof v); }

// dst[i] = rescale(src[i]) for one feature's window values: (v - shift) /
// divisor, 0.0 where the divisor is exactly zero; two values per
// instruction, each computed exactly as alone.
void rescale_run(const double* src, const double* shift, const double* divisor, std::size_t count, double* dst) {
    std::size_t i = 0;
    // Lanes whose divisor is zero take `zero` and discard whatever the division gave. For example,
    // divisor {0, 2} with src − shift {3, 4} gives {0, 2}.
    const Pair zero{};
    for (; i + 2 <= count; i += 2) {
        const Pair d = load_pair(divisor + i);
        const Pair r = (load_pair(src + i) - load_pair(shift + i)) / d;
        store_pair(dst + i, d == zero ? zero : r);
    }
    // When count is odd, the last value is handled alone under the same zero-divisor rule.
    for (; i < count; ++i) dst[i] = divisor[i] == 0.0 ? 0.0 : (src[i] - shift[i]) / divisor[i];
}

template <NormalizeMode Mode>
void cut_fingerprints(const RowColumns& rows, const Rescaling& rescaling, std::size_t window, std::size_t begin,
                      std::size_t end, double* out, double* norms) {
    const std::size_t width = rows.columns.size();
    const std::size_t dim = width * window;
    // Fingerprints are handled in blocks of kNormLanes, so lane_norms never receives more than
    // four and reads data that was just written.
    for (std::size_t block = begin; block < end; block += kNormLanes) {
        const std::size_t stop = std::min(end, block + kNormLanes);
        for (std::size_t n = block; n < stop; ++n) {
            // out is indexed relative to begin, so callers pass a pointer that already points at
            // fingerprint begin.
            double* fp = out + (n - begin) * dim;
            for (std::size_t k = 0; k < width; ++k) {
                // Fingerprint n takes rows n .. n + window − 1. With window 3, fingerprint 2 uses
                // rows 2, 3 and 4.
                const double* src = rows.columns[k].data() + n;
                double* dst = fp + k * window;
                if constexpr (uses_index_stats(Mode)) {
                    rescale_run(src, rescaling.shift.data() + k * window, rescaling.divisor.data() + k * window, window,
                                dst);
                } else {
                    std::copy_n(src, window, dst);
                }
            }
        }
        // Window mode normalises the raw copies before the norms are taken, so cosine norms
        // describe the normalised values.
        if constexpr (Mode == NormalizeMode::Window)
            normalize_each_window_of(out + (block - begin) * dim, stop - block, dim, width, window);
        // The block is still in cache.
        if (norms != nullptr) lane_norms(out + (block - begin) * dim, stop - block, dim, norms + (block - begin));
    }
}

// The pointers stay valid only while rows.columns is not resized or appended to.
std::vector<const double*> column_starts(const RowColumns& rows) {
    std::vector<const double*> starts;
    for (const auto& col : rows.columns) starts.push_back(col.data());
    return starts;
}

// Items per piece of parallel work: enough that handing a piece out costs
// little beside doing it.
std::size_t min_piece(std::size_t work_per_item) {
    // With work 1000 per item, 65536 / 1000 = 65 items. With work 2000 the result is 32, which the
    // floor raises to 64.
    return std::max<std::size_t>(64, 65536 / std::max<std::size_t>(work_per_item, 1));
}

}  // namespace

AnalogCore::AnalogCore(FingerprintSpec spec, FeatureSet set, std::size_t dim)
    : spec_(std::move(spec)),
      set_(std::move(set)),
      window_(static_cast<std::size_t>(spec_.window)),
      dim_(dim),
      bars_needed_(set_.longest_warmup() + window_ - 1),
      store_(dim) {
    // row_ is reused by append_one for each bar, sized once to the feature width.
    rows_.columns.resize(set_.width());
    row_.resize(set_.width());
    // Index-statistic modes start with default DimStats, so rescaling_ has dim_ entries before any
    // fit.
    if (uses_index_stats(spec_.normalize)) set_stats(std::vector<DimStats>(dim_));
}

void AnalogCore::set_stats(std::vector<DimStats> stats) {
    stats_ = std::move(stats);
    rescaling_.shift.resize(stats_.size());
    rescaling_.divisor.resize(stats_.size());
    for (std::size_t j = 0; j < stats_.size(); ++j) {
        const DimStats& st = stats_[j];
        const bool z = spec_.normalize == NormalizeMode::ZScore;
        // For MinMax with min 2 and max 6, shift is 2 and divisor is 4, so the value 5 becomes
        // 0.75. A zero std or range gives divisor 0, which rescale_run maps to 0.
        rescaling_.shift[j] = z ? st.mean : st.min;
        rescaling_.divisor[j] = z ? st.std : st.max - st.min;
    }
}

Expected<AnalogCore, EngineError> AnalogCore::create(FingerprintSpec spec) {
    auto dim = validate_spec(spec);
    if (!dim) return unexpected(std::move(dim).error());
    auto set = FeatureSet::build(spec.features);
    if (!set) return unexpected(std::move(set).error());
    return AnalogCore(std::move(spec), std::move(*set), static_cast<std::size_t>(*dim));
}

// The last row of fingerprint n is row n + window − 1, so positions from window − 1 onward are
// fingerprint end bars. With window 3, rows at bars 0..9 and position 5, the count is 4. Positions
// must stay ascending, and append_one and feed_many keep them so.
std::size_t AnalogCore::ending_through(std::int64_t position) const {
    if (rows_.size() < window_) return 0;
    const auto first = rows_.positions.begin() + static_cast<std::ptrdiff_t>(window_ - 1);
    return static_cast<std::size_t>(std::upper_bound(first, rows_.positions.end(), position) - first);
}

// Gives the index of the fingerprint whose last row is exactly at that bar, or nothing.
std::optional<std::size_t> AnalogCore::ending_at(std::int64_t position) const {
    if (rows_.size() < window_) return std::nullopt;
    const auto first = rows_.positions.begin() + static_cast<std::ptrdiff_t>(window_ - 1);
    const auto it = std::lower_bound(first, rows_.positions.end(), position);
    if (it == rows_.positions.end() || *it != position) return std::nullopt;
    return static_cast<std::size_t>(it - first);
}

void AnalogCore::cut_range(std::size_t begin, std::size_t end, double* out, double* norms) const {
    switch (spec_.normalize) {
        case NormalizeMode::None:
            cut_fingerprints<NormalizeMode::None>(rows_, rescaling_, window_, begin, end, out, norms);
            break;
        case NormalizeMode::ZScore:
            cut_fingerprints<NormalizeMode::ZScore>(rows_, rescaling_, window_, begin, end, out, norms);
            break;
        case NormalizeMode::MinMax:
            cut_fingerprints<NormalizeMode::MinMax>(rows_, rescaling_, window_, begin, end, out, norms);
            break;
        case NormalizeMode::Window:
            cut_fingerprints<NormalizeMode::Window>(rows_, rescaling_, window_, begin, end, out, norms);
            break;
    }
}

bool AnalogCore::cut_all(Interrupt& interrupt) {
    const std::size_t count = fingerprints_of(rows_.size());
    // Room for some growth, so the first appends do not move the block.
    double* out = store_.assign(count, count / 16 + 64);
    const bool cosine = spec_.metric == Metric::Cosine;
    // Norms are kept only for cosine, and the vector is emptied otherwise.
    assign_for(norms_, cosine ? count : 0, 0.0, "cosine norms");
    double* norms = cosine ? norms_.data() : nullptr;
    // Pieces small enough that the calling thread polls often.
    const std::size_t piece = std::max<std::size_t>(min_piece(dim_), std::min<std::size_t>(count / 64, 1 << 14));
    parallel_for(
        worker_pool(), count, piece,
        [&](std::size_t slot, std::size_t begin, std::size_t end) {
            // Only the calling thread (slot 0) polls for an interrupt. The others only read the
            // stopped flag and skip their piece.
            if (slot == 0 ? interrupt.poll_now() : interrupt.stopped()) return;
            cut_range(begin, end, out + begin * dim_, norms != nullptr ? norms + begin : nullptr);
        },
        &interrupt);
    return !interrupt.stopped();
}

bool AnalogCore::fit(const CandleColumns& bars, Interrupt& interrupt) {
    auto fresh = FeatureSet::build(spec_.features);  // cannot fail: create() built the same features
    set_ = std::move(*fresh);
    // Rows are cleared because feed_many appends to whatever it is given.
    rows_ = RowColumns{};
    rows_.columns.resize(set_.width());
    if (!set_.feed_many(bars, 0, &rows_, interrupt)) return false;
    // bar_count_ counts every bar, including those still warming up that made no row, so positions
    // are bar indices.
    bar_count_ = bars.size;
    // The statistics must be set before cut_all, because rescaling_ is read while cutting.
    if (uses_index_stats(spec_.normalize))
        set_stats(column_window_stats(column_starts(rows_), window_, fingerprints_of(rows_.size())));
    // On interruption fit returns false and leaves stale_ and needs_replay_ as they were.
    if (!cut_all(interrupt)) return false;
    stale_ = false;
    needs_replay_ = false;
    return true;
}

void AnalogCore::append_one(const Candle& bar) {
    set_.feed(bar);
    // A bar that yields no row still advances bar_count_, so later positions stay true bar
    // indices.
    if (set_.row(row_)) {
        for (std::size_t k = 0; k < row_.size(); ++k) rows_.columns[k].push_back(row_[k]);
        rows_.positions.push_back(static_cast<std::int64_t>(bar_count_));
    }
    ++bar_count_;
}

bool AnalogCore::append(const CandleColumns& bars, Interrupt& interrupt) {
    const std::size_t before = store_.count();
    const std::size_t rows_before = rows_.size();
    if (bars.size == 1) {
        // A missing time or volume column reads as 0.
        append_one(Candle{.time = bars.time != nullptr ? bars.time[0] : 0,
                          .open = bars.open[0],
                          .high = bars.high[0],
                          .low = bars.low[0],
                          .close = bars.close[0],
                          .volume = bars.volume != nullptr ? bars.volume[0] : 0.0});
    } else {
        if (!set_.feed_many(bars, static_cast<std::int64_t>(bar_count_), &rows_, interrupt)) {
            // The feature set has already consumed part of the bars, so the rows are cut back and
            // needs_replay_ is set. bar_count_ is left unchanged.
            rows_.truncate(rows_before);
            needs_replay_ = true;
            return false;
        }
        bar_count_ += bars.size;
    }
    const std::size_t after = fingerprints_of(rows_.size());
    const bool cosine = spec_.metric == Metric::Cosine;
    // New fingerprints are cut with the current rescaling, which was computed before these rows
    // existed.
    for (std::size_t n = before; n < after; ++n) {
        double norm = 0.0;
        cut_range(n, n + 1, store_.push(), cosine ? &norm : nullptr);
        if (cosine) norms_.push_back(norm);
    }
    // Only index-statistic modes become stale. None and Window fingerprints do not depend on
    // stats_.
    if (after > before && uses_index_stats(spec_.normalize)) stale_ = true;
    return true;
}

bool AnalogCore::replay(const CandleColumns& bars, Interrupt& interrupt) {
    auto fresh = FeatureSet::build(spec_.features);
    set_ = std::move(*fresh);
    // A null row sink rebuilds only the feature state. Rows, fingerprints and bar_count_ are left
    // untouched.
    if (!set_.feed_many(bars, 0, nullptr, interrupt)) return false;
    needs_replay_ = false;
    return true;
}

void AnalogCore::refresh() {
    if (!stale_) return;
    set_stats(column_window_stats(column_starts(rows_), window_, fingerprints_of(rows_.size())));
    // never_interrupted lets cut_all run to completion, so the whole store is recut with the new
    // statistics.
    cut_all(never_interrupted());
    stale_ = false;
}

// Features are computed from scratch over the given bars, and the last window rows are laid out as
// fingerprints are: feature k at k·window. usable is the row count, and values stays empty with
// fewer than window rows.
RawQuery AnalogCore::raw_query(const CandleColumns& bars) const {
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
    // These are the bar indices of the first and last row in the query window.
    q.first_bar = static_cast<std::size_t>(rows.positions[r - window_]);
    q.last_bar = static_cast<std::size_t>(rows.positions[r - 1]);
    return q;
}

void AnalogCore::normalize(std::span<double> values) const {
    if (uses_index_stats(spec_.normalize)) apply(values, stats_, spec_.normalize);
    // None leaves the values as they are. The other modes match how stored fingerprints were cut.
    if (spec_.normalize == NormalizeMode::Window) normalize_each_window(values.data(), width(), window_);
}

std::optional<std::vector<std::vector<AnalogHit>>> AnalogCore::search(std::span<const AnalogQuery> queries,
                                                                      Interrupt& interrupt) const {
    const std::size_t q = queries.size();
    std::vector<PreparedQuery> prepared;
    prepared.reserve(q);
    std::vector<std::size_t> eligible(q);
    std::size_t widest = 0;
    for (std::size_t r = 0; r < q; ++r) {
        const AnalogQuery& query = queries[r];
        std::vector<double> values;
        // A stored fingerprint is already normalised. A raw query is padded or cut to dim_ and
        // then normalised the same way.
        if (query.stored) {
            const double* fp = store_.at(*query.stored);
            values.assign(fp, fp + dim_);
        } else {
            values = query.raw;
            values.resize(dim_);
            normalize(values);
        }
        prepared.push_back(prepare_query(spec_.metric, std::move(values), window_));
        // Only fingerprints [0, eligible) end by last_end and can be scored for this query.
        eligible[r] = ending_through(query.last_end);
        widest = std::max(widest, eligible[r]);
    }

    const StoredView stored{store_.data(), dim_, spec_.metric == Metric::Cosine ? norms_.data() : nullptr};
    // ends[n] is the bar of fingerprint n's last row. With fewer rows than window, every eligible
    // count is 0, so ends is never read.
    const std::int64_t* ends = rows_.positions.data() + (rows_.size() >= window_ ? window_ - 1 : 0);
    if (q >= 2 && spec_.metric != Metric::Dtw) {
        // Many queries (a walk-forward): each stretch of the store is scored
        // for all of them at once.
        std::vector<SharedQuery> shared(q);
        for (std::size_t r = 0; r < q; ++r) shared[r] = {&prepared[r], eligible[r], queries[r].k, queries[r].spacing};
        const auto picked = shared_search(spec_.metric, stored, ends, shared);
        std::vector<std::vector<AnalogHit>> hits(q);
        for (std::size_t r = 0; r < q; ++r)
            for (const Ranked& h : picked[r]) hits[r].push_back(AnalogHit{h.key.index, h.similarity});
        return hits;
    }

    WorkerPool& pool = worker_pool();
    // Each participant gets its own DTW scratch and its own best lists, so threads share nothing
    // while they score.
    const std::size_t slots = participants(pool);
    std::vector<DtwScratch> scratch(slots);
    if (spec_.metric == Metric::Dtw)
        for (DtwScratch& s : scratch) s.fit(dim_, window_);
    // Each participant keeps the best candidates of what it scored, per
    // query; no array of every similarity is made.
    std::vector<std::vector<BestOf>> best(slots);
    for (auto& per_slot : best)
        for (std::size_t r = 0; r < q; ++r)
            per_slot.emplace_back(candidates_needed(queries[r].k, queries[r].spacing, eligible[r]));
    std::vector<ScanShare> shares(q);
    // A DTW comparison costs about window·dim per fingerprint, and the other metrics cost about
    // dim.
    const std::size_t work = (spec_.metric == Metric::Dtw ? window_ * dim_ : dim_) * std::max<std::size_t>(q, 1);
    // One pass over the stored fingerprints serves every query: each piece
    // is scored for all the queries that reach it while it is in cache.
    parallel_for(
        pool, widest, min_piece(work),
        [&](std::size_t slot, std::size_t begin, std::size_t end) {
            for (std::size_t r = 0; r < q; ++r) {
                // A query whose eligible range ends before this piece is skipped, and the piece is
                // clipped to its range.
                if (begin >= eligible[r]) continue;
                if (!scan_best(prepared[r], stored, begin, std::min(end, eligible[r]), ends, best[slot][r], shares[r],
                               scratch[slot], interrupt, slot == 0))
                    return;
            }
        },
        &interrupt);
    if (interrupt.stopped()) return std::nullopt;

    std::vector<std::vector<AnalogHit>> hits(q);
    for (std::size_t r = 0; r < q; ++r) {
        BestOf& all = best[0][r];
        // Every participant's candidates are merged into slot 0, and pick_distinct then applies k
        // and the spacing between hits.
        for (std::size_t slot = 1; slot < slots; ++slot) all.merge(best[slot][r]);
        for (const Ranked& h : pick_distinct(all.take_sorted(), queries[r].k, queries[r].spacing))
            hits[r].push_back(AnalogHit{h.key.index, h.similarity});
    }
    return hits;
}

void AnalogCore::restore(RowColumns rows, std::size_t bar_count, std::vector<DimStats> stats, std::vector<double> norms,
                         const double* fingerprints) {
    auto fresh = FeatureSet::build(spec_.features);
    set_ = std::move(*fresh);
    rows_ = std::move(rows);
    rows_.columns.resize(set_.width());
    bar_count_ = bar_count;
    // stats gets dim_ entries for index-statistic modes and none otherwise, matching the
    // constructor and fit.
    stats.resize(uses_index_stats(spec_.normalize) ? dim_ : 0);
    set_stats(std::move(stats));
    norms_ = std::move(norms);
    // The fingerprint count follows from the restored rows, so the data must hold that many
    // fingerprints of dim_ values.
    store_.assign_view(fingerprints, fingerprints_of(rows_.size()));
    stale_ = false;
    // The feature set is fresh, so any restored bars leave it needing a replay before the next
    // append.
    needs_replay_ = bar_count_ > 0;
}

}  // namespace plenko
