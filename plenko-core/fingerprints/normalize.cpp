/*
 * Gathers per-dimension mean, population deviation, minimum and maximum over every fingerprint of
 * an index, and z-normalizes fingerprints window by window. The statistics come either from rows
 * stored back to back (window_stats, which visits each row value once for each window position it
 * fills) or from feature columns (column_window_stats, eight dimensions at a time in two-wide
 * lanes, spread over the worker pool). Both statistics paths take two passes: the mean first, then
 * the squared deviations from it. apply rescales one fingerprint with statistics already gathered.
 */
#include "plenko-core/fingerprints/normalize.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plenko-core/search/lanes.hpp"
#include "plenko-core/search/worker_pool.hpp"

namespace plenko {

namespace {

// Calls visit(j, v) for every (dimension, value) pair, in row order; for a
// fixed dimension that is fingerprint order.
template <class Visit>
void for_each_window_value(const double* rows, std::size_t width, std::size_t window, std::size_t count, Visit visit) {
    // The rows that the count fingerprints span together: window 3 and count 2 use rows 0 to 3.
    const std::size_t used_rows = count + window - 1;
    for (std::size_t r = 0; r < used_rows; ++r) {
        // Row r is position i of fingerprint n = r - i, for 0 <= n < count.
        const std::size_t i_lo = r >= count ? r - count + 1 : 0;
        // Bounds of the window positions row r fills: with window 3 and count 2, row 0 fills only
        // position 0, row 1 positions 0 and 1, row 2 positions 1 and 2, and row 3 only position 2.
        const std::size_t i_hi = std::min(window - 1, r);
        const double* row = rows + r * width;
        for (std::size_t k = 0; k < width; ++k) {
            const double v = row[k];
            const std::size_t base = k * window;
            for (std::size_t i = i_lo; i <= i_hi; ++i) visit(base + i, v);
        }
    }
}

}  // namespace

std::vector<DimStats> window_stats(const double* rows, std::size_t width, std::size_t window, std::size_t count) {
    const std::size_t dim = width * window;
    std::vector<DimStats> stats(dim);
    // Returns before any division by a count of zero.
    if (count == 0) return stats;
    std::vector<double> sum(dim, 0.0);
    // Infinite starting bounds let the first value of each dimension replace them; a dimension
    // whose values are all NaN ends with min +inf and max -inf.
    std::vector<double> lo(dim, std::numeric_limits<double>::infinity());
    std::vector<double> hi(dim, -std::numeric_limits<double>::infinity());
    for_each_window_value(rows, width, window, count, [&](std::size_t j, double v) {
        sum[j] += v;
        lo[j] = v < lo[j] ? v : lo[j];  // a NaN never becomes the minimum or maximum
        hi[j] = v > hi[j] ? v : hi[j];
    });
    const double n = static_cast<double>(count);
    for (std::size_t j = 0; j < dim; ++j) stats[j].mean = sum[j] / n;
    // The second pass sums squared deviations from the finished mean rather than taking the mean
    // of squares minus the squared mean, which loses precision when the deviation is small next to
    // the mean.
    std::vector<double> m2(dim, 0.0);
    for_each_window_value(rows, width, window, count, [&](std::size_t j, double v) {
        const double d = v - stats[j].mean;
        m2[j] += d * d;
    });
    for (std::size_t j = 0; j < dim; ++j) {
        stats[j].std = std::sqrt(m2[j] / n);
        stats[j].min = lo[j];
        stats[j].max = hi[j];
    }
    return stats;
}

namespace {

using lanes::Pair;

inline Pair load_pair(const double* p) {
    Pair v;
    // Unaligned load of two doubles: col + n + 2 * p advances one double at a time, so the address
    // has no fixed alignment.
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

// The statistics of 2 * P neighbouring dimensions of one feature: lane l
// runs over col[l], col[l + 1], ..., col[l + count - 1], each lane with its
// own accumulators, adding in the same order as window_stats (lane
// arithmetic is plain IEEE arithmetic per element).
template <std::size_t P>
void stats_lanes(const double* col, std::size_t count, DimStats* out) {
    const Pair inf = lanes::splat(std::numeric_limits<double>::infinity());
    Pair sum[P], lo[P], hi[P], m2[P], mean[P];
    for (std::size_t p = 0; p < P; ++p) {
        sum[p] = Pair{};
        lo[p] = inf;
        hi[p] = -inf;
        m2[p] = Pair{};
    }
    // Lane l of pair p is dimension 2 * p + l of the group; at fingerprint n it reads col[n + 2 *
    // p + l].
    for (std::size_t n = 0; n < count; ++n) {
        for (std::size_t p = 0; p < P; ++p) {
            const Pair v = load_pair(col + n + 2 * p);
            sum[p] += v;
            lo[p] = v < lo[p] ? v : lo[p];  // a NaN never becomes the minimum or maximum
            hi[p] = v > hi[p] ? v : hi[p];
        }
    }
    const Pair n_f = lanes::splat(static_cast<double>(count));
    for (std::size_t p = 0; p < P; ++p) mean[p] = sum[p] / n_f;
    for (std::size_t n = 0; n < count; ++n) {
        for (std::size_t p = 0; p < P; ++p) {
            const Pair d = load_pair(col + n + 2 * p) - mean[p];
            m2[p] += d * d;
        }
    }
    for (std::size_t p = 0; p < P; ++p) {
        const Pair sd = lanes::sqrt(m2[p] / n_f);
        // Splits each pair back into two consecutive DimStats entries.
        for (std::size_t l = 0; l < 2; ++l) out[2 * p + l] = DimStats{mean[p][l], sd[l], lo[p][l], hi[p][l]};
    }
}

// One dimension alone, for a window not a multiple of the lane count.
void stats_one(const double* col, std::size_t count, DimStats* out) {
    double sum = 0.0, lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (std::size_t n = 0; n < count; ++n) {
        const double v = col[n];
        sum += v;
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
    const double n_f = static_cast<double>(count);
    const double mean = sum / n_f;
    double m2 = 0.0;
    for (std::size_t n = 0; n < count; ++n) {
        const double d = col[n] - mean;
        m2 += d * d;
    }
    *out = DimStats{mean, std::sqrt(m2 / n_f), lo, hi};
}

// Eight dimensions per group, which stats_lanes runs as four pairs.
constexpr std::size_t kStatLanes = 8;

}  // namespace

std::vector<DimStats> column_window_stats(std::span<const double* const> columns, std::size_t window,
                                          std::size_t count) {
    const std::size_t width = columns.size();
    std::vector<DimStats> stats(width * window);
    if (count == 0) return stats;
    // Groups per feature, rounded up: window 20 gives three groups, starting at positions 0, 8 and
    // 16, the last holding only four dimensions.
    const std::size_t per_feature = (window + kStatLanes - 1) / kStatLanes;
    parallel_for(worker_pool(), width * per_feature, 1, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t g = begin; g < end; ++g) {
            // Group g is group g % per_feature of feature k; each group writes only its own
            // entries of stats, so the workers write to disjoint memory.
            const std::size_t k = g / per_feature;
            const std::size_t i0 = (g % per_feature) * kStatLanes;
            const double* col = columns[k] + i0;
            DimStats* out = stats.data() + k * window + i0;
            if (window - i0 >= kStatLanes) {
                stats_lanes<kStatLanes / 2>(col, count, out);
            } else {
                // A short last group (four dimensions for window 20) is done one dimension at a
                // time.
                for (std::size_t i = i0; i < window; ++i)
                    stats_one(columns[k] + i, count, stats.data() + k * window + i);
            }
        }
    });
    return stats;
}

void normalize_each_window(double* values, std::size_t width, std::size_t window) {
    const double w = static_cast<double>(window);
    for (std::size_t k = 0; k < width; ++k) {
        double* v = values + k * window;
        bool all_equal = true;
        double sum = 0.0;
        for (std::size_t i = 0; i < window; ++i) {
            sum += v[i];
            // An exact check beside sd == 0: three values of 0.1 sum to slightly more than 0.3, so
            // the mean misses them by one unit in the last place, and without the check each would
            // come out -1 instead of 0.
            all_equal = all_equal && v[i] == v[0];
        }
        const double mean = sum / w;
        double m2 = 0.0;
        for (std::size_t i = 0; i < window; ++i) {
            const double d = v[i] - mean;
            m2 += d * d;
        }
        const double sd = std::sqrt(m2 / w);
        if (all_equal || sd == 0.0) {
            std::fill(v, v + window, 0.0);
            continue;
        }
        for (std::size_t i = 0; i < window; ++i) v[i] = (v[i] - mean) / sd;
    }
}

void normalize_each_window_of(double* values, std::size_t count, std::size_t stride, std::size_t width,
                              std::size_t window) {
    constexpr std::size_t L = 4;
    std::size_t first = 0;
    const double w = static_cast<double>(window);
    // Only full groups of four fingerprints are handled here.
    for (; first + L <= count; first += L) {
        for (std::size_t k = 0; k < width; ++k) {
            double* v[L];
            double sum[L], m2[L], mean[L], sd[L];
            bool all_equal[L];
            for (std::size_t l = 0; l < L; ++l) {
                v[l] = values + (first + l) * stride + k * window;
                sum[l] = 0.0;
                m2[l] = 0.0;
                all_equal[l] = true;
            }
            // Positions outer and fingerprints inner, so each fingerprint still sums its own
            // values in position order.
            for (std::size_t i = 0; i < window; ++i)
                for (std::size_t l = 0; l < L; ++l) {
                    sum[l] += v[l][i];
                    all_equal[l] = all_equal[l] && v[l][i] == v[l][0];
                }
            for (std::size_t l = 0; l < L; ++l) mean[l] = sum[l] / w;
            for (std::size_t i = 0; i < window; ++i)
                for (std::size_t l = 0; l < L; ++l) {
                    const double d = v[l][i] - mean[l];
                    m2[l] += d * d;
                }
            for (std::size_t l = 0; l < L; ++l) {
                sd[l] = std::sqrt(m2[l] / w);
                if (all_equal[l] || sd[l] == 0.0) {
                    std::fill(v[l], v[l] + window, 0.0);
                    continue;
                }
                for (std::size_t i = 0; i < window; ++i) v[l][i] = (v[l][i] - mean[l]) / sd[l];
            }
        }
    }
    // The count % 4 fingerprints left over, such as 8 and 9 of 10, are normalized one by one.
    for (; first < count; ++first) normalize_each_window(values + first * stride, width, window);
}

void apply(std::span<double> values, std::span<const DimStats> stats, NormalizeMode mode) {
    // Values past the end of stats (all of them when stats is empty) are left as they are.
    const std::size_t n = std::min(values.size(), stats.size());
    for (std::size_t j = 0; j < n; ++j) values[j] = rescale(values[j], stats[j], mode);
}

}  // namespace plenko
