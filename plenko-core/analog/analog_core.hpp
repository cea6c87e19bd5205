#pragma once
// The analog index: every window of a bar history as a fingerprint, built
// from columns of bars rather than text, grown bar by bar with the
// indicators' state kept, and searched with several queries per scan of the
// stored fingerprints, each limited to the windows that end early enough and
// kept only as distinct episodes.
//
// Fingerprints are cut, normalized and scored exactly as the JSON engine's
// index and match do, so with the same specification and bars the two rank
// alike to the last bit. Bar positions count every bar given (0 = the first
// bar of the fit), including bars on which some feature had no value.
//
// Not thread-safe: the owner serializes changes against searches. Several
// searches may run at once on an unchanging index.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "indicators/core/evaluator.hpp"
#include "indicators/core/expected.hpp"
#include "plenko-core/analog/fingerprint_store.hpp"
#include "plenko-core/commands/engine_error.hpp"
#include "plenko-core/commands/interrupt.hpp"
#include "plenko-core/fingerprints/feature_set.hpp"
#include "plenko-core/fingerprints/normalize.hpp"
#include "plenko-core/schema/fingerprint_spec.hpp"

namespace plenko {

// One query of a search.
struct AnalogQuery {
    std::optional<std::size_t> stored;  // this stored fingerprint is the query
    std::vector<double> raw;            // otherwise: dim values as cut, normalized by the search
    std::int64_t last_end = 0;          // only windows ending at or before this bar position
    std::size_t k = 10;
    std::int64_t spacing = 0;  // kept windows end at least this many bars apart
};

struct AnalogHit {
    std::size_t index = 0;  // the stored fingerprint
    double similarity = 0.0;
};

// The query fingerprint of a run of bars, as cut (not normalized); values
// is empty when the run gave fewer than `window` usable rows.
struct RawQuery {
    std::vector<double> values;
    std::size_t usable = 0;     // rows the run gave
    std::size_t first_bar = 0;  // offsets in the run of the window's oldest
    std::size_t last_bar = 0;   // and newest row
};

// z_score and min_max as (v - shift) / divisor per dimension: mean and
// standard deviation, or minimum and max - min, as rescale() computes them.
struct Rescaling {
    std::vector<double> shift, divisor;
};

class AnalogCore {
public:
    // Validates the specification and builds its features once, so that
    // every failure surfaces here.
    static Expected<AnalogCore, EngineError> create(FingerprintSpec spec);

    const FingerprintSpec& spec() const { return spec_; }
    std::size_t width() const { return set_.width(); }
    std::size_t window() const { return window_; }
    std::size_t dim() const { return dim_; }
    // Bars a run needs at least to give one window: the longest warm-up and
    // window - 1 more.
    std::size_t bars_needed() const { return bars_needed_; }

    std::size_t bar_count() const { return bar_count_; }
    std::size_t count() const { return store_.count(); }
    std::int64_t end_position(std::size_t n) const { return rows_.positions[n + window_ - 1]; }
    std::int64_t start_position(std::size_t n) const { return rows_.positions[n]; }
    // The number of fingerprints whose window ends at or before `position`
    // (they come first: windows are stored in history order).
    std::size_t ending_through(std::int64_t position) const;
    // The fingerprint whose window ends at `position`, if any.
    std::optional<std::size_t> ending_at(std::int64_t position) const;

    // Replaces the history: fresh indicators fed every bar, the windows cut.
    // False when `interrupt` stopped it: the core is then half built and
    // must be thrown away.
    bool fit(const CandleColumns& bars, Interrupt& interrupt = never_interrupted());
    // Adds newer bars, the indicators carrying on from the last bar. Under
    // z_score and min_max the statistics go stale: refresh() before a search.
    // False when `interrupt` stopped it: the windows are as before and the
    // part-fed indicators need a replay of the history (needs_replay()).
    bool append(const CandleColumns& bars, Interrupt& interrupt = never_interrupted());

    // After restore() or a stopped append(): feeds the bars of the history to
    // fresh indicators (nothing is cut) so that append() carries on from the
    // right state. False when `interrupt` stopped it (still needs_replay()).
    bool needs_replay() const { return needs_replay_; }
    bool replay(const CandleColumns& bars, Interrupt& interrupt = never_interrupted());

    bool stale() const { return stale_; }
    // Recomputes the statistics over every window and recuts them all.
    void refresh();

    // The query fingerprint of the last window of `bars` under fresh
    // indicators.
    RawQuery raw_query(const CandleColumns& bars) const;

    // Needs fresh statistics (not stale()). Empty when `interrupt` stopped it.
    std::optional<std::vector<std::vector<AnalogHit>>> search(std::span<const AnalogQuery> queries,
                                                              Interrupt& interrupt = never_interrupted()) const;
    // A raw fingerprint rescaled as the stored ones are (fresh statistics).
    void normalize(std::span<double> values) const;

    // State, for saving and restoring.
    const RowColumns& rows() const { return rows_; }
    const std::vector<DimStats>& stats() const { return stats_; }
    const std::vector<double>& norms() const { return norms_; }
    const double* fingerprints() const { return store_.data(); }
    bool fingerprints_are_view() const { return store_.is_view(); }
    // Takes saved state back; the fingerprints stay where they are (the
    // caller keeps them alive and unchanged until fingerprints_are_view()
    // turns false). Indicators start cold: needs_replay() is true.
    void restore(RowColumns rows, std::size_t bar_count, std::vector<DimStats> stats, std::vector<double> norms,
                 const double* fingerprints);

private:
    AnalogCore(FingerprintSpec spec, FeatureSet set, std::size_t dim);

    std::size_t fingerprints_of(std::size_t rows) const { return rows >= window_ ? rows - window_ + 1 : 0; }
    bool cut_all(Interrupt& interrupt);
    void cut_range(std::size_t begin, std::size_t end, double* out, double* norms) const;
    void append_one(const Candle& bar);
    void set_stats(std::vector<DimStats> stats);

    FingerprintSpec spec_;
    FeatureSet set_;
    std::size_t window_;
    std::size_t dim_;
    std::size_t bars_needed_;

    std::size_t bar_count_ = 0;
    RowColumns rows_;
    std::vector<DimStats> stats_;  // z_score and min_max only
    Rescaling rescaling_;          // the same, as the cut reads them
    std::vector<double> norms_;    // cosine only: √(Σ v²) of each stored fingerprint
    FingerprintStore store_;
    bool stale_ = false;
    bool needs_replay_ = false;
    std::vector<double> row_;  // scratch for one row
};

}  // namespace plenko
