#pragma once
// One shard of a universe index: the histories of several symbols, each
// cut into windows of its own (a window never crosses from one symbol into
// the next), searched together in one pass.
//
// Each symbol's fingerprints are cut, normalized and scored exactly as an
// analog index of that symbol alone would (bit for bit under normalization
// none and window). Under z_score and min_max the statistics belong to the
// whole universe: the shard gives exact sums of its values (sums(), then
// square_sums() around the universe mean), the owner merges every shard's
// and rounds once, and set_stats() cuts the fingerprints with the result,
// so no split of the symbols into shards can change a bit.
//
// Ranking is a match's, extended across symbols: similarity descending
// under the IEEE total order, then the window's end time, then the symbol
// (by the rank the caller gives it: its name's order), then the window's end
// position. Distinct episodes are kept within a symbol.
//
// Not thread-safe: the owner serializes changes against searches. Several
// searches may run at once on an unchanging shard.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "indicators/core/evaluator.hpp"
#include "indicators/core/expected.hpp"
#include "plenko-core/analog/analog_core.hpp"
#include "plenko-core/analog/fingerprint_store.hpp"
#include "plenko-core/commands/engine_error.hpp"
#include "plenko-core/fingerprints/feature_set.hpp"
#include "plenko-core/fingerprints/normalize.hpp"
#include "plenko-core/schema/fingerprint_spec.hpp"

namespace plenko {

// The bars of one symbol: engine columns and the caller's time of each bar
// (what ranking and time filters compare).
struct SymbolBars {
    std::size_t id = 0;  // an existing symbol (replaced) or the next new one
    CandleColumns bars;
    const std::int64_t* ticks = nullptr;
};

// One search over the shard. Windows are eligible unless a filter drops
// them: `before` keeps windows whose horizons (`longest` bars after the
// end) end at or before that time; the query's own symbol keeps windows
// ending at or before `own_last_end`; with `concurrent`, other symbols drop
// the windows overlapping [span_start, span_end] in time.
struct ShardQuery {
    std::vector<double> values;  // normalized
    std::size_t k = 10;
    std::int64_t spacing = 0;             // kept windows of one symbol end at least this many bars apart
    std::span<const std::int64_t> ranks;  // per symbol: its place in the universe's order of names
    std::optional<std::size_t> own;
    std::int64_t own_last_end = 0;
    std::optional<std::int64_t> before;
    std::int64_t longest = 0;
    bool concurrent = false;
    std::int64_t span_start = 0, span_end = 0;
};

struct ShardHit {
    std::size_t symbol = 0;
    std::size_t window = 0;
    double similarity = 0.0;
    std::int64_t end_pos = 0, start_pos = 0;
    std::int64_t end_tick = 0, start_tick = 0;
};

// Per symbol, the windows a search could choose: [0, upto) less [lo, hi).
struct Eligible {
    std::size_t upto = 0, lo = 0, hi = 0;
};

class UniverseShard {
public:
    static Expected<UniverseShard, EngineError> create(FingerprintSpec spec);

    const FingerprintSpec& spec() const { return spec_; }
    std::size_t width() const { return width_; }
    std::size_t window() const { return window_; }
    std::size_t dim() const { return dim_; }
    std::size_t bars_needed() const { return bars_needed_; }
    std::size_t symbols() const { return series_.size(); }
    // Under z_score and min_max: windows not yet cut with fresh statistics.
    bool stale() const { return stale_; }

    // Fits (or refits) several symbols, side by side on the worker pool.
    // False when `interrupt` stopped the indicators: nothing has changed.
    // (Cutting the windows afterwards runs at memory speed and is not
    // stopped part way.)
    bool fit(std::span<const SymbolBars> inputs, Interrupt& interrupt = never_interrupted());
    // Newer bars for one symbol, its indicators carrying on. False when
    // `interrupt` stopped it: the symbol's windows are as before and its
    // part-fed indicators need a replay of its history (needs_replay()).
    bool append(std::size_t id, const CandleColumns& bars, const std::int64_t* ticks,
                Interrupt& interrupt = never_interrupted());
    bool needs_replay(std::size_t id) const { return series_[id].needs_replay; }
    // Fresh indicators fed the symbol's history; false when `interrupt`
    // stopped it (it still needs_replay()).
    bool replay(std::size_t id, const CandleColumns& bars, Interrupt& interrupt = never_interrupted());

    // Round one of the universe statistics: per dimension the exact sum of
    // its values over every window (ExactSum limbs and specials, dim rows),
    // the smallest and largest; returns the number of windows.
    std::size_t sums(std::uint64_t* limbs, std::uint64_t* specials, double* min, double* max) const;
    // Round two: per dimension the exact sum of (v - mean[j])², each term
    // rounded as the analog index rounds it.
    void square_sums(std::span<const double> mean, std::uint64_t* limbs, std::uint64_t* specials) const;
    // The universe statistics: every window is cut again with them.
    void set_stats(std::vector<DimStats> stats);
    const std::vector<DimStats>& stats() const { return stats_; }

    // A raw fingerprint rescaled as the stored ones are.
    void normalize(std::span<double> values) const;
    RawQuery raw_query(const CandleColumns& bars) const;

    std::size_t count(std::size_t id) const { return series_[id].store.count(); }
    std::size_t bar_count(std::size_t id) const { return series_[id].ticks.size(); }
    std::int64_t end_position(std::size_t id, std::size_t n) const {
        return series_[id].rows.positions[n + window_ - 1];
    }
    std::int64_t start_position(std::size_t id, std::size_t n) const { return series_[id].rows.positions[n]; }
    std::optional<std::size_t> ending_at(std::size_t id, std::int64_t position) const;
    std::size_t ending_through(std::size_t id, std::int64_t position) const;
    const double* fingerprint(std::size_t id, std::size_t n) const { return series_[id].store.at(n); }

    // The windows each symbol offers this query.
    std::vector<Eligible> eligible(const ShardQuery& query) const;
    // The best k distinct episodes of the shard, best first. Needs fresh
    // statistics (not stale()).
    // Empty when `interrupt` stopped it.
    std::vector<ShardHit> search(const ShardQuery& query, const std::vector<Eligible>& eligible,
                                 Interrupt& interrupt = never_interrupted()) const;

    // State, for saving and restoring.
    const RowColumns& rows(std::size_t id) const { return series_[id].rows; }
    const std::vector<std::int64_t>& ticks(std::size_t id) const { return series_[id].ticks; }
    const std::vector<double>& norms(std::size_t id) const { return series_[id].norms; }
    bool fingerprints_are_view(std::size_t id) const { return series_[id].store.is_view(); }
    // A symbol back as saved (indicators cold: needs_replay); its
    // fingerprints stay where they are until a change copies them.
    void restore(std::size_t id, std::vector<std::int64_t> ticks, RowColumns rows, std::vector<double> norms,
                 const double* fingerprints);
    // Statistics as saved, without cutting again.
    void restore_stats(std::vector<DimStats> stats);

private:
    struct Series {
        FeatureSet set;
        std::vector<std::int64_t> ticks;  // every bar's time
        RowColumns rows;
        FingerprintStore store;
        std::vector<double> norms;  // cosine only
        bool needs_replay = false;
    };

    UniverseShard(FingerprintSpec spec, std::size_t width, std::size_t warmup, std::size_t dim);
    std::size_t fingerprints_of(std::size_t rows) const { return rows >= window_ ? rows - window_ + 1 : 0; }
    Series fresh_series() const;
    void set_rescaling(std::vector<DimStats> stats);
    void cut_range(const Series& s, std::size_t begin, std::size_t end, double* out, double* norms) const;
    // Gives every symbol room for its windows and cuts them all.
    void cut_all();
    std::int64_t end_tick(const Series& s, std::size_t n) const {
        return s.ticks[static_cast<std::size_t>(s.rows.positions[n + window_ - 1])];
    }
    std::int64_t start_tick(const Series& s, std::size_t n) const {
        return s.ticks[static_cast<std::size_t>(s.rows.positions[n])];
    }

    FingerprintSpec spec_;
    std::size_t width_, window_, dim_, bars_needed_;
    std::vector<Series> series_;
    std::vector<DimStats> stats_;  // z_score and min_max only
    Rescaling rescaling_;
    bool stale_ = false;
};

}  // namespace plenko
