#pragma once
// Rescaling of fingerprints: per dimension with statistics gathered once
// over the whole index (z_score, min_max; dimension j is feature j / window,
// position j % window), or within each fingerprint, feature by feature
// (window), so that windows compare by shape whatever their level.

#include <cstddef>
#include <span>
#include <vector>

#include "plenko-core/schema/fingerprint_spec.hpp"

namespace plenko {

struct DimStats {
    double mean = 0.0;
    double std = 0.0;  // population deviation: divisor N
    double min = 0.0;
    double max = 0.0;
};

// The statistics of the `count` fingerprints cut from consecutive rows
// (`width` values each, back to back): fingerprint n holds rows n ..
// n + window - 1, so dimension (k, i) runs over feature k of rows i ..
// i + count - 1. Summing those rows in order adds exactly the terms a pass
// over the fingerprints in index order would, without reading the
// fingerprints. With no fingerprints every entry is all zeros.
std::vector<DimStats> window_stats(const double* rows, std::size_t width, std::size_t window, std::size_t count);

// Whether the mode rescales with statistics over the whole index.
constexpr bool uses_index_stats(NormalizeMode mode) {
    return mode == NormalizeMode::ZScore || mode == NormalizeMode::MinMax;
}

// One value of a dimension rescaled; a divisor of exactly zero gives 0.0
// (a NaN divisor is divided by).
inline double rescale(double v, const DimStats& s, NormalizeMode mode) {
    switch (mode) {
        case NormalizeMode::None:
        case NormalizeMode::Window:
            return v;  // no per-dimension statistics
        case NormalizeMode::ZScore:
            return s.std == 0.0 ? 0.0 : (v - s.mean) / s.std;
        case NormalizeMode::MinMax: {
            const double range = s.max - s.min;
            return range == 0.0 ? 0.0 : (v - s.min) / range;
        }
    }
    return v;
}

// Rescales one fingerprint in place.
void apply(std::span<double> values, std::span<const DimStats> stats, NormalizeMode mode);

// Z-normalizes the `window` consecutive values of each of the `width`
// features of one fingerprint in place: mean (the values summed in order,
// divided by window) subtracted, divided by the population deviation. A
// feature whose values are all equal (exact comparison), or whose deviation
// underflows to zero, becomes zeros; a NaN value makes the feature NaN.
void normalize_each_window(double* values, std::size_t width, std::size_t window);

// normalize_each_window for `count` fingerprints `stride` values apart,
// four at a time side by side (each with its own sums, in the same order,
// so every result is bit-identical to normalizing that fingerprint alone).
void normalize_each_window_of(double* values, std::size_t count, std::size_t stride, std::size_t width,
                              std::size_t window);

// The statistics of window_stats from rows kept column by column:
// columns[k] holds feature k of every row, so dimension (k, i) runs over
// columns[k][i .. i + count - 1]. Each dimension adds its terms in the same
// order as window_stats, so the two agree to the last bit. Dimensions are
// spread over the worker pool.
std::vector<DimStats> column_window_stats(std::span<const double* const> columns, std::size_t window,
                                          std::size_t count);

}  // namespace plenko
