#pragma once
// Ordinary least squares through the normal equations (XᵀX)·b = Xᵀy, solved
// by Gaussian elimination with partial pivoting. The arithmetic is fixed so
// that a fit is reproducible to the last bit:
//
// - XᵀX and Xᵀy are summed over the observations in the order they are
//   added (callers add them oldest first);
// - for each column c in ascending order the pivot is the row (at or below c)
//   with the largest magnitude in that column, the later row on a tie; the
//   solve fails when that magnitude is below 1e-12; every later row r then
//   becomes row r − (a_rc/a_cc)·row c;
// - back-substitution runs from the last unknown up, each inner sum over the
//   later unknowns in ascending order.
//
// Shared by the pair members that fit regressions inside their window
// (cointegration, Granger causality, the information share). The k×k
// storage is taken on the first fit, never from the parameter alone.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace plenko {

class LeastSquares {
public:
    static constexpr double kMinPivot = 1e-12;

    explicit LeastSquares(std::size_t k) : k_(k) {}

    std::size_t size() const { return k_; }

    // Starts a new set of observations.
    void clear() {
        if (xtx_.size() != k_ * k_) {
            xtx_.assign(k_ * k_, 0.0);
            xty_.assign(k_, 0.0);
            work_.assign(k_ * k_, 0.0);
            rhs_.assign(k_, 0.0);
        } else {
            std::fill(xtx_.begin(), xtx_.end(), 0.0);
            std::fill(xty_.begin(), xty_.end(), 0.0);
        }
    }

    // One observation: k regressors and the target.
    void add(const double* x, double y) {
        for (std::size_t i = 0; i < k_; ++i) {
            double* row = xtx_.data() + i * k_;
            const double xi = x[i];
            for (std::size_t j = i; j < k_; ++j) row[j] = row[j] + xi * x[j];
            xty_[i] = xty_[i] + xi * y;
        }
    }

    // b ← the coefficients (k values); false when the system is singular.
    bool solve(double* b) { return solve_with(xty_.data(), b); }

    // z ← the solution of (XᵀX)·z = e_i, column i of (XᵀX)⁻¹.
    bool solve_unit(std::size_t i, double* z) {
        for (std::size_t r = 0; r < k_; ++r) z[r] = r == i ? 1.0 : 0.0;
        return solve_with(z, z);
    }

    // Σ x_j·b_j over the regressors in ascending order.
    static double fitted(const double* x, const double* b, std::size_t k) {
        double s = 0.0;
        for (std::size_t j = 0; j < k; ++j) s = s + x[j] * b[j];
        return s;
    }

private:
    // Elimination on copies, so the sums stay for another right-hand side.
    bool solve_with(const double* rhs_in, double* b) {
        const std::size_t k = k_;
        double* a = work_.data();
        double* rhs = rhs_.data();
        for (std::size_t i = 0; i < k; ++i) {
            for (std::size_t j = 0; j < k; ++j) a[i * k + j] = j >= i ? xtx_[i * k + j] : xtx_[j * k + i];
            rhs[i] = rhs_in[i];
        }
        for (std::size_t c = 0; c < k; ++c) {
            std::size_t pivot = c;
            double best = std::fabs(a[c * k + c]);
            for (std::size_t r = c + 1; r < k; ++r) {
                const double m = std::fabs(a[r * k + c]);
                if (m >= best) {
                    best = m;
                    pivot = r;
                }
            }
            if (!(best >= kMinPivot)) return false;
            if (pivot != c) {
                for (std::size_t j = 0; j < k; ++j) std::swap(a[pivot * k + j], a[c * k + j]);
                std::swap(rhs[pivot], rhs[c]);
            }
            const double* prow = a + c * k;
            for (std::size_t r = c + 1; r < k; ++r) {
                double* row = a + r * k;
                const double f = row[c] / prow[c];
                for (std::size_t j = c; j < k; ++j) row[j] = row[j] - f * prow[j];
                rhs[r] = rhs[r] - f * rhs[c];
            }
        }
        for (std::size_t i = k; i-- > 0;) {
            double s = 0.0;
            for (std::size_t j = i + 1; j < k; ++j) s = s + a[i * k + j] * b[j];
            b[i] = (rhs[i] - s) / a[i * k + i];
        }
        return true;
    }

    std::size_t k_;
    std::vector<double> xtx_;  // upper triangle of XᵀX, row-major k×k
    std::vector<double> xty_;
    std::vector<double> work_;
    std::vector<double> rhs_;
};

}  // namespace plenko
