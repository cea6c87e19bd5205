#include "plenko-core/search/metric.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "plenko-core/search/lanes.hpp"

namespace plenko {

namespace {

using lanes::Pair;

// Stored fingerprints scored side by side, two per Pair; each lane is one
// fingerprint with its own accumulators.
constexpr std::size_t kPairs = kScoreLanes / 2;
constexpr std::size_t kSumPairs = kSumLanes / 2;

// std::trunc without a library call: below 2^52 in magnitude the value
// truncates through a 64-bit integer exactly (the sign kept for -0.0);
// larger values, infinities and NaN are already whole or left as they are.
inline double trunc_exact(double x) {
    if (!(std::fabs(x) < 4503599627370496.0)) return x;
    return std::copysign(static_cast<double>(static_cast<std::int64_t>(x)), x);
}

// (cos + 1) / 2 without overflowing for huge |cos|.
double cosine_similarity_of(double cos) {
    return std::fabs(cos) <= 8.988465674311579e307 ? (cos + 1.0) * 0.5 : cos * 0.5 + 0.5;
}

inline Pair load_pair(const double* p) {
    Pair v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

// Σ term(q[m], c_l[m]) over m = 0 .. dim - 1 for kSumLanes fingerprints c_l,
// each lane adding its own terms in index order: lane pairs are loaded two
// values at a time and transposed (fingerprints a, b: {a[m], b[m]} and
// {a[m+1], b[m+1]}), and 8 independent sums keep the adder busy.
template <class Term>
void lane_sums(const double* q, const double* const* c, std::size_t dim, Pair* acc, Term term) {
    for (std::size_t p = 0; p < kSumPairs; ++p) acc[p] = Pair{};
    std::size_t m = 0;
    for (; m + 2 <= dim; m += 2) {
        const Pair a0 = lanes::splat(q[m]), a1 = lanes::splat(q[m + 1]);
        for (std::size_t p = 0; p < kSumPairs; ++p) {
            const Pair x = load_pair(c[2 * p] + m), y = load_pair(c[2 * p + 1] + m);
            acc[p] = term(acc[p], a0, __builtin_shufflevector(x, y, 0, 2));
            acc[p] = term(acc[p], a1, __builtin_shufflevector(x, y, 1, 3));
        }
    }
    for (; m < dim; ++m) {
        const Pair a = lanes::splat(q[m]);
        for (std::size_t p = 0; p < kSumPairs; ++p) acc[p] = term(acc[p], a, Pair{c[2 * p][m], c[2 * p + 1][m]});
    }
}

void cosine_group(const PreparedQuery& q, const double* const* c, const double* root_norm, std::size_t dim,
                  double* sim) {
    Pair dot[kSumPairs];
    lane_sums(q.values.data(), c, dim, dot, [](Pair acc, Pair a, Pair b) { return acc + a * b; });
    for (std::size_t l = 0; l < kSumLanes; ++l) {
        const double den = q.root_sq * root_norm[l];
        const double cos = den == 0.0 ? 0.0 : dot[l / 2][l % 2] / den;
        sim[l] = cosine_similarity_of(cos);
    }
}

void euclid_group(const PreparedQuery& q, const double* const* c, std::size_t dim, double* sim) {
    Pair acc[kSumPairs];
    lane_sums(q.values.data(), c, dim, acc, [](Pair sum, Pair a, Pair b) {
        const Pair d = a - b;
        return sum + d * d;
    });
    for (std::size_t p = 0; p < kSumPairs; ++p) {
        const Pair d = lanes::sqrt(acc[p]);
        sim[2 * p] = distance_similarity(d[0]);
        sim[2 * p + 1] = distance_similarity(d[1]);
    }
}

}  // namespace

double round_similarity(double s) {
    const double x = s * 100000000.0;
    return trunc_exact(x + std::copysign(0.49999999999999994, x)) / 100000000.0;
}

double root_sum_squares(std::span<const double> v) {
    double sum = 0.0;
    for (double x : v) sum += x * x;
    return std::sqrt(sum);
}

PreparedQuery prepare_query(Metric metric, std::vector<double> values, std::size_t window) {
    PreparedQuery q;
    q.metric = metric;
    q.window = window;
    q.values = std::move(values);
    q.finite = std::all_of(q.values.begin(), q.values.end(), [](double v) { return std::isfinite(v); });
    q.plain = std::all_of(q.values.begin(), q.values.end(),
                          [](double v) { return v == 0.0 || (std::fabs(v) >= 0x1p-450 && std::fabs(v) < 0x1p509); });
    if (metric == Metric::Cosine) q.root_sq = root_sum_squares(q.values);
    if (metric == Metric::Dtw) {
        // Step i holds every feature's value at window position i.
        q.step_len = q.values.size() / window;
        q.steps.resize(q.step_len * window);
        for (std::size_t i = 0; i < window; ++i)
            for (std::size_t m = 0; m < q.step_len; ++m) q.steps[i * q.step_len + m] = q.values[m * window + i];
    }
    return q;
}

void DtwScratch::fit(std::size_t dim, std::size_t window) {
    if (lanes.size() < dim * kPairs) lanes.resize(dim * kPairs);
    if (cost.size() < window * kPairs) {
        cost.resize(window * kPairs);
        prev.resize(window * kPairs);
        cur.resize(window * kPairs);
        bounds.resize(window * kPairs);
    }
    if (window <= kMatrixWindow && matrix.size() < window * window * kPairs) matrix.resize(window * window * kPairs);
}

void group_starts(const StoredView& stored, std::size_t first, std::size_t count, const double** starts) {
    for (std::size_t l = 0; l < kScoreLanes; ++l)
        starts[l] = stored.values + (first + std::min(l, count - 1)) * stored.dim;
}

void similarity_group(const PreparedQuery& query, const StoredView& stored, std::size_t first, std::size_t count,
                      double* similarity) {
    const double* c[kSumLanes];
    for (std::size_t l = 0; l < kSumLanes; ++l) c[l] = stored.values + (first + std::min(l, count - 1)) * stored.dim;
    double sim[kSumLanes];
    if (query.metric == Metric::Cosine) {
        double root_norm[kSumLanes];
        for (std::size_t l = 0; l < kSumLanes; ++l) root_norm[l] = stored.root_norms[first + std::min(l, count - 1)];
        cosine_group(query, c, root_norm, stored.dim, sim);
    } else {
        euclid_group(query, c, stored.dim, sim);
    }
    std::copy_n(sim, count, similarity);
}

}  // namespace plenko
