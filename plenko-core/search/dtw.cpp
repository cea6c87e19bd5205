#include "plenko-core/search/dtw.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "indicators/core/fma_clones.hpp"
#include "plenko-core/search/lanes.hpp"

namespace plenko::dtw {

namespace {

using lanes::Pair;
using Mask = std::int64_t __attribute__((vector_size(16)));

constexpr std::size_t kPairs = kScoreLanes / 2;
constexpr double kInf = std::numeric_limits<double>::infinity();

inline Pair abs_of(Pair x) { return reinterpret_cast<Pair>(reinterpret_cast<Mask>(x) & Mask{INT64_MAX, INT64_MAX}); }

inline bool all_set(const Mask* m) {
    for (std::size_t p = 0; p < kPairs; ++p)
        if (m[p][0] == 0 || m[p][1] == 0) return false;
    return true;
}

// The stored values of the group interleaved by lane: element x of every
// fingerprint at x * kPairs + p. Returns, per pair, which lanes hold only
// finite values, and whether every value is 0 or of a magnitude in
// [2^-450, 2^509) (see cost_row).
bool interleave(const double* const* c, std::size_t count, Pair* stored, Mask* finite) {
    const Pair zero{}, low = lanes::splat(0x1p-450), high = lanes::splat(0x1p509);
    Mask plain = {-1, -1};
    for (std::size_t p = 0; p < kPairs; ++p) finite[p] = Mask{-1, -1};
    for (std::size_t x = 0; x < count; ++x)
        for (std::size_t p = 0; p < kPairs; ++p) {
            const Pair v{c[2 * p][x], c[2 * p + 1][x]};
            stored[x * kPairs + p] = v;
            finite[p] &= (v - v) == zero;  // NaN for an infinity or a NaN
            const Pair a = abs_of(v);
            plain &= (a == zero) | ((a >= low) & (a < high));
        }
    return plain[0] != 0 && plain[1] != 0;
}

// Local costs of query step `a` against every candidate step: element m of
// candidate step k sits at m * w + k. √(0 + Σ d²) as the Euclidean measure
// computes it. With one value per step and `plain` values on both sides
// that is |d| exactly: the correctly rounded root of a correctly rounded
// square d² is |d| in binary floating point unless d² overflows or leaves
// the normal range, and plain values keep every nonzero |d| within
// [2^-502, 2^510) (a difference of multiples of 2^-502 is one).
PLENKO_WIDE_CLONES void cost_row(const double* a, std::size_t len, const Pair* stored, std::size_t w, bool plain,
                                 Pair* cost) {
    const std::size_t row = w * kPairs;
    if (len == 1 && plain) {
        const Pair am = lanes::splat(a[0]);
        for (std::size_t x = 0; x < row; ++x) cost[x] = abs_of(am - stored[x]);
        return;
    }
    std::fill(cost, cost + row, Pair{});
    for (std::size_t m = 0; m < len; ++m) {
        const Pair am = lanes::splat(a[m]);
        const Pair* b = stored + m * row;
        for (std::size_t x = 0; x < row; ++x) {
            const Pair d = am - b[x];
            cost[x] += d * d;
        }
    }
    for (std::size_t x = 0; x < row; ++x) cost[x] = lanes::sqrt(cost[x]);
}

// The local cost of cell (j, k) for pair p.
Pair cell_cost(const PreparedQuery& q, const Pair* stored, std::size_t len, std::size_t j, std::size_t k,
               std::size_t p) {
    const std::size_t w = q.window;
    const double* a = q.steps.data() + j * q.step_len;
    Pair s{};
    for (std::size_t m = 0; m < len; ++m) {
        const Pair d = lanes::splat(a[m]) - stored[(m * w + k) * kPairs + p];
        s += d * d;
    }
    return lanes::sqrt(s);
}

Pair smallest3(Pair a, Pair b, Pair c) { return lanes::smaller(lanes::smaller(a, b), c); }

}  // namespace

// a[p] + b[0][p] + b[1][p] + ... + b[n - 1][p], left to right, for every
// pair (the pairs' sums side by side).
inline void add_in_order(Pair* a, const Pair* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t p = 0; p < kPairs; ++p) a[p] += b[i * kPairs + p];
}

PLENKO_WIDE_CLONES Outcome distances(const PreparedQuery& q, const double* const* starts, std::size_t dim,
                                     DtwScratch& s, double limit, Halt halt, double* distance) {
    const std::size_t w = q.window;
    const std::size_t len = std::min(q.step_len, dim / w);
    const std::size_t row = w * kPairs;
    Pair* stored = s.lanes.data();
    Mask finite[kPairs];
    const bool plain = interleave(starts, len * w, stored, finite) && q.plain;

    // Abandoning needs finite lanes only and a limit; W 1 is one cell anyway.
    const bool may_abandon = limit == limit && w >= 2 && all_set(finite);
    const Pair at_least = lanes::splat(limit);
    const std::size_t l = w - 1;
    Pair last[kPairs] = {};
    if (may_abandon) {
        Mask out[kPairs];
        for (std::size_t p = 0; p < kPairs; ++p) {
            last[p] = cell_cost(q, stored, len, l, l, p);
            Pair bound = cell_cost(q, stored, len, 0, 0, p);
            if (w >= 4) {
                bound += smallest3(cell_cost(q, stored, len, 0, 1, p), cell_cost(q, stored, len, 1, 0, p),
                                   cell_cost(q, stored, len, 1, 1, p));
                bound += smallest3(cell_cost(q, stored, len, l - 1, l, p), cell_cost(q, stored, len, l, l - 1, p),
                                   cell_cost(q, stored, len, l - 1, l - 1, p));
            }
            bound += last[p];
            out[p] = bound >= at_least;
        }
        if (all_set(out)) return Outcome::Abandoned;
    }

    // For windows that fit, every local cost first: a path visits every row
    // and every column, in order, so the first cell, the least cost of each
    // middle row (column) and the last cell, added in that order, bound the
    // distance from below. The matrix then feeds the recurrence.
    Pair* matrix = nullptr;
    Pair* least_of_row = s.bounds.data();  // middle rows' least costs, once known
    bool rows_known = false;
    if (may_abandon && w >= 3 && w <= DtwScratch::kMatrixWindow) {
        matrix = s.matrix.data();
        Pair* column_least = s.cur.data();  // free until the recurrence starts
        const Pair inf = lanes::splat(kInf);
        std::fill(column_least, column_least + row, inf);
        for (std::size_t j = 0; j < w; ++j) {
            Pair* c = matrix + j * row;
            cost_row(q.steps.data() + j * q.step_len, len, stored, w, plain, c);
            Pair least[kPairs] = {inf, inf, inf, inf};
            for (std::size_t k = 0; k < w; ++k)
                for (std::size_t p = 0; p < kPairs; ++p) {
                    const std::size_t x = k * kPairs + p;
                    least[p] = lanes::smaller(least[p], c[x]);
                    column_least[x] = lanes::smaller(column_least[x], c[x]);
                }
            for (std::size_t p = 0; p < kPairs; ++p) least_of_row[j * kPairs + p] = least[p];
        }
        rows_known = true;
        Pair by_rows[kPairs], by_columns[kPairs];
        for (std::size_t p = 0; p < kPairs; ++p) by_rows[p] = by_columns[p] = matrix[p];
        add_in_order(by_rows, least_of_row + kPairs, w - 2);
        add_in_order(by_columns, column_least + kPairs, w - 2);
        Mask out[kPairs];
        for (std::size_t p = 0; p < kPairs; ++p)
            out[p] = (by_rows[p] + last[p] >= at_least) | (by_columns[p] + last[p] >= at_least);
        if (all_set(out)) return Outcome::Abandoned;
    }

    Pair* prev = s.prev.data();
    Pair* cur = s.cur.data();
    const Pair inf = lanes::splat(kInf);
    // With finite values no cell is NaN, so no predecessor needs its NaN
    // turned into +inf first.
    const bool nan_free = all_set(finite) && q.finite;
    for (std::size_t j = 0; j < w; ++j) {
        Pair* cost = matrix != nullptr ? matrix + j * row : s.cost.data();
        if (matrix == nullptr) cost_row(q.steps.data() + j * q.step_len, len, stored, w, plain, cost);
        // Cells are +0.0 or more, +inf or NaN, never -0.0, so the smallest
        // non-NaN predecessor is the same whichever order they are taken
        // in; taking the left one last keeps it off most of the chain.
        Pair least[kPairs];
        if (j == 0) {
            for (std::size_t p = 0; p < kPairs; ++p) least[p] = cur[p] = cost[p] + 0.0;
            for (std::size_t k = 1; k < w; ++k)
                for (std::size_t p = 0; p < kPairs; ++p) {
                    const std::size_t x = k * kPairs + p;
                    cur[x] = cost[x] + lanes::smaller(inf, cur[x - kPairs]);
                    least[p] = lanes::smaller(least[p], cur[x]);
                }
        } else if (nan_free) {
            for (std::size_t p = 0; p < kPairs; ++p) least[p] = cur[p] = cost[p] + prev[p];
            for (std::size_t k = 1; k < w; ++k)
                for (std::size_t p = 0; p < kPairs; ++p) {
                    const std::size_t x = k * kPairs + p;
                    const Pair up_diag = lanes::smaller(prev[x], prev[x - kPairs]);
                    cur[x] = cost[x] + lanes::smaller(up_diag, cur[x - kPairs]);
                    least[p] = lanes::smaller(least[p], cur[x]);
                }
        } else {
            for (std::size_t p = 0; p < kPairs; ++p) least[p] = cur[p] = cost[p] + lanes::smaller(inf, prev[p]);
            for (std::size_t k = 1; k < w; ++k)
                for (std::size_t p = 0; p < kPairs; ++p) {
                    const std::size_t x = k * kPairs + p;
                    const Pair up_diag = lanes::smaller(lanes::smaller(inf, prev[x]), prev[x - kPairs]);
                    cur[x] = cost[x] + lanes::smaller(up_diag, cur[x - kPairs]);
                    least[p] = lanes::smaller(least[p], cur[x]);
                }
        }
        std::swap(prev, cur);
        if (j + 1 == w) break;
        if (halt.due()) return Outcome::Stopped;
        if (may_abandon) {
            // The path leaves row j at a cell of at least the row's least
            // cumulative cost, then crosses every later row.
            if (rows_known) add_in_order(least, least_of_row + (j + 1) * kPairs, l - (j + 1));
            Mask out[kPairs];
            for (std::size_t p = 0; p < kPairs; ++p) out[p] = least[p] + last[p] >= at_least;
            if (all_set(out)) return Outcome::Abandoned;
        }
    }
    for (std::size_t p = 0; p < kPairs; ++p) {
        const Pair d = prev[(w - 1) * kPairs + p];
        distance[2 * p] = d[0];
        distance[2 * p + 1] = d[1];
    }
    return Outcome::Finished;
}

}  // namespace plenko::dtw
