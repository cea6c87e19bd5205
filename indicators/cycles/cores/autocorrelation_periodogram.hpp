#pragma once
// The autocorrelation periodogram over periods m..M:
//  1. a roofing filter (high-pass of period M, super smoother of period 10)
//     of the close fills a ring of M + 3 values; nothing before it is full;
//  2. for each lag L from 3 to M, the Pearson correlation over 3 pairs of the
//     newest three values with the three values L bars earlier (sums oldest
//     to newest), 0 when the product under the root is not above 0; lags 0
//     to 2 take no part in the spectrum and are not computed;
//  3. MaxPwr decays by 0.995; for each period p, C and S sum corr_N·cos and
//     corr_N·sin of (2π·N)/p over N = 3..M, R_p = 0.2·(C² + S²)² + 0.8·R_p;
//     MaxPwr follows the largest R_p;
//  4. the value is the R_p/MaxPwr-weighted mean of the periods whose ratio is
//     at least 0.5, clamped to [m, M]; m when none qualifies or MaxPwr is 0.
// The cos/sin values of step 3 come from per-period tables built on the bar
// the ring fills while they hold at most `table_limit` entries each; beyond
// that every bar evaluates the same expressions, so the values are the same
// either way.

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/cycles/cores/roofing.hpp"

namespace plenko {

class AutocorrelationPeriodogramCore {
public:
    // 2^16 entries of each table: 1 MiB for both, M up to about 256.
    static constexpr std::size_t kDefaultTableLimit = 65536;

    // Unchecked: the member checks 3 < m < M and M > 10 first.
    AutocorrelationPeriodogramCore(std::size_t min_period, std::size_t max_period, std::size_t table_limit)
        : roofing_(10.0, static_cast<double>(max_period)),
          filtered_(sat_add(max_period, 3)),
          min_(min_period),
          max_(max_period),
          table_limit_(table_limit) {}

    std::size_t warmup_period() const { return filtered_.length(); }
    bool uses_tables() const { return !cos_.empty(); }

    std::optional<double> update(double x) {
        const auto f = roofing_.update(x);
        if (!f) return std::nullopt;
        filtered_.push(*f);
        if (!filtered_.full()) return std::nullopt;
        if (power_.empty()) start();
        correlate();
        return dominant_cycle();
    }

private:
    std::size_t periods() const { return max_ - min_ + 1; }
    std::size_t terms() const { return max_ - 2; }  // N = 3..M

    // On the bar the ring fills: the spectrum's state and, when small
    // enough, its tables.
    void start() {
        corr_.assign(max_ + 1, 0.0);
        power_.assign(periods(), 0.0);
        const auto entries = checked_mul(periods(), terms());
        if (!entries || *entries > table_limit_) return;
        cos_.resize(*entries);
        sin_.resize(*entries);
        for (std::size_t k = 0; k < periods(); ++k) {
            const double p = static_cast<double>(min_ + k);
            for (std::size_t n = 3; n <= max_; ++n) {
                const double angle = 6.283185307179586 * static_cast<double>(n) / p;
                cos_[k * terms() + (n - 3)] = std::cos(angle);
                sin_[k * terms() + (n - 3)] = std::sin(angle);
            }
        }
    }

    void correlate() {
        const std::size_t s = filtered_.size();
        const double a0 = filtered_[s - 3];
        const double a1 = filtered_[s - 2];
        const double a2 = filtered_[s - 1];
        const double sa = 0.0 + a0 + a1 + a2;
        const double saa = 0.0 + a0 * a0 + a1 * a1 + a2 * a2;
        const double da = 3.0 * saa - sa * sa;
        for (std::size_t lag = 3; lag <= max_; ++lag) {
            const double b0 = filtered_[s - 3 - lag];
            const double b1 = filtered_[s - 2 - lag];
            const double b2 = filtered_[s - 1 - lag];
            const double sb = 0.0 + b0 + b1 + b2;
            const double sab = 0.0 + a0 * b0 + a1 * b1 + a2 * b2;
            const double sbb = 0.0 + b0 * b0 + b1 * b1 + b2 * b2;
            const double product = da * (3.0 * sbb - sb * sb);
            corr_[lag] = product > 0.0 ? (3.0 * sab - sa * sb) / std::sqrt(product) : 0.0;
        }
    }

    double dominant_cycle() {
        max_power_ = 0.995 * max_power_;
        for (std::size_t k = 0; k < periods(); ++k) {
            double c = 0.0;
            double s = 0.0;
            if (uses_tables()) {
                const double* cs = cos_.data() + k * terms();
                const double* sn = sin_.data() + k * terms();
                for (std::size_t n = 3; n <= max_; ++n) {
                    c = c + corr_[n] * cs[n - 3];
                    s = s + corr_[n] * sn[n - 3];
                }
            } else {
                const double p = static_cast<double>(min_ + k);
                for (std::size_t n = 3; n <= max_; ++n) {
                    const double angle = 6.283185307179586 * static_cast<double>(n) / p;
                    c = c + corr_[n] * std::cos(angle);
                    s = s + corr_[n] * std::sin(angle);
                }
            }
            const double t = c * c + s * s;
            power_[k] = 0.2 * (t * t) + 0.8 * power_[k];
            max_power_ = max_keeping_numbers(max_power_, power_[k]);
        }
        const double lowest = static_cast<double>(min_);
        if (!(max_power_ > 0.0)) return lowest;
        double weighted = 0.0;
        double weights = 0.0;
        for (std::size_t k = 0; k < periods(); ++k) {
            const double ratio = power_[k] / max_power_;
            if (ratio >= 0.5) {
                weighted = weighted + static_cast<double>(min_ + k) * ratio;
                weights = weights + ratio;
            }
        }
        if (!(weights > 0.0)) return lowest;
        const double highest = static_cast<double>(max_);
        return min_keeping_numbers(max_keeping_numbers(weighted / weights, lowest), highest);
    }

    Roofing roofing_;
    RingWindow<double> filtered_;  // M + 3 roofing values
    std::size_t min_;
    std::size_t max_;
    std::size_t table_limit_;
    std::vector<double> corr_;   // by lag, 3..M used
    std::vector<double> power_;  // R_p for p = m..M
    std::vector<double> cos_;    // per period, N = 3..M
    std::vector<double> sin_;
    double max_power_ = 0.0;
};

}  // namespace plenko
