#pragma once
// The three similarity measures, scored for one query against a run of
// stored fingerprints. Every sum starts at 0.0 and adds its terms in index
// order, one at a time; speed comes only from scoring several stored
// fingerprints side by side, each in its own accumulator, so every
// similarity is bit-identical to scoring that pair alone.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "plenko-core/schema/fingerprint_spec.hpp"

namespace plenko {

// Rounds to 8 decimals, halves away from zero; NaN stays NaN.
double round_similarity(double s);

// The similarity of a distance: 1 / (d + 1).
inline double distance_similarity(double d) { return 1.0 / (d + 1.0); }

// √(Σ v[m]²): the cosine norm, computed once per stored fingerprint at build
// time and once per query.
double root_sum_squares(std::span<const double> v);

// The query of one match, prepared once for every comparison.
struct PreparedQuery {
    Metric metric = Metric::Cosine;
    std::size_t window = 1;
    std::vector<double> values;
    bool finite = true;         // no NaN or infinity among the values
    bool plain = true;          // every value 0 or of magnitude in [2^-450, 2^509)
    double root_sq = 0.0;       // cosine
    std::vector<double> steps;  // dtw: window steps of step_len values, oldest first
    std::size_t step_len = 0;
};

PreparedQuery prepare_query(Metric metric, std::vector<double> values, std::size_t window);

// Stored fingerprints back to back, `dim` values each, with their cosine
// norms (only read by the cosine measure).
struct StoredView {
    const double* values = nullptr;
    std::size_t dim = 0;
    const double* root_norms = nullptr;
};

// Stored fingerprints scored side by side: by dtw, and by cosine and euclid.
inline constexpr std::size_t kScoreLanes = 8;
inline constexpr std::size_t kSumLanes = 16;

// Working rows of the dtw measure: two matrix rows instead of the whole
// matrix. One per thread; sized for the largest window on first use.
struct DtwScratch {
    using Pair = double __attribute__((vector_size(16)));  // as lanes::Pair
    std::vector<Pair> lanes;                               // stored values, interleaved by lane
    std::vector<Pair> cost;                                // one row of local costs
    std::vector<Pair> prev, cur;
    std::vector<Pair> matrix;  // every local cost, for windows up to kMatrixWindow
    std::vector<Pair> bounds;  // per row: the least local cost of each later row
    // (closeness estimate, group start) of the groups a scan scores first
    std::vector<std::pair<double, std::size_t>> promising;
    static constexpr std::size_t kMatrixWindow = 128;
    void fit(std::size_t dim, std::size_t window);
};

// The similarities, not yet rounded, of the `count` (1 .. kSumLanes)
// stored fingerprints from `first` under cosine or euclid.
void similarity_group(const PreparedQuery& query, const StoredView& stored, std::size_t first, std::size_t count,
                      double* similarity);

// The `kScoreLanes` fingerprint starts of the group from `first`: lanes past
// `count` repeat the last fingerprint.
void group_starts(const StoredView& stored, std::size_t first, std::size_t count, const double** starts);

}  // namespace plenko
