#pragma once
// BollingerBands: mean m and population standard deviation sd of the last n
// closes (anchored sums, rebuilt every n closes); upper = m + k·sd,
// middle = m, lower = m − k·sd, stddev = sd. BollingerCore is shared by
// PercentB, BollingerBandwidth and DoubleBollinger.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"

namespace plenko {

// The rolling mean and deviation of the Bollinger members. A window of n
// equal closes has a deviation of exactly 0 (the moment window recognises
// it), so the bands coincide on a flat stretch instead of being split by
// rounding residue.
class BollingerCore {
public:
    explicit BollingerCore(std::size_t n) : moments_(n) {}

    // True once the window is full.
    [[gnu::always_inline]] bool update(double close) {
        moments_.push(close);
        return moments_.full();
    }

    double mean() const { return moments_.mean(); }
    ShiftedMoments<2>& moments() { return moments_; }
    double std_dev() const { return moments_.std_dev(); }
    std::size_t length() const { return moments_.length(); }

private:
    ShiftedMoments<2> moments_;
};

class BollingerBands {
public:
    static constexpr std::array<std::string_view, 4> field_names{"upper", "middle", "lower", "stddev"};

    static Expected<BollingerBands, IndicatorError> create(std::size_t period, double k);

    std::optional<double> update(double close) {
        if (!core_.update(close)) return std::nullopt;
        const double m = core_.mean();
        const double sd = core_.std_dev();
        out_ = {m + k_ * sd, m, m - k_ * sd, sd};
        return out_[0];
    }
    std::size_t warmup_period() const { return core_.length(); }
    std::span<const double> field_values() const { return out_; }

    void update_run(const double* close, std::size_t count, const RunOutput& out) {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        std::size_t i = warm_up(
            count, [&] { return core_.moments().full(); },
            [&](std::size_t k) {
                const std::optional<double> r = update(close[k]);
                write_result(out.value, out.has, k, r);
                for (std::size_t f = 0; f < 4; ++f) out.fields[f][k] = r ? out_[f] : nan;
            });
        if (i == count) return;
        // The running sums in one pass, the bands of a stretch of bars in
        // another, in vector lanes.
        ShiftedMoments<2>::Steady m = core_.moments().steady();
        double* const upper = out.fields[0];
        double* const middle = out.fields[1];
        double* const lower = out.fields[2];
        double* const stddev = out.fields[3];
        double* const value = out.value;
        std::uint8_t* const has = out.has;
        const double k = k_;
        const double nf = m.nf;
        constexpr std::size_t kStretch = 256;
        double shift[kStretch];
        double s1[kStretch];
        double s2[kStretch];
        while (i < count) {
            const std::size_t size = std::min(kStretch, count - i);
            for (std::size_t j = 0; j < size; ++j) {
                m.push(close[i + j]);
                shift[j] = m.flat_k();
                s1[j] = m.flat_s1();
                s2[j] = m.flat_s2();
            }
            for (std::size_t j = 0; j < size; ++j) {
                const double mean = ShiftedMoments<2>::flat_mean(shift[j], s1[j], nf);
                const double sd = std::sqrt(ShiftedMoments<2>::flat_variance(s1[j], s2[j], nf));
                const double up = mean + k * sd;
                value[i + j] = up;
                has[i + j] = 1;
                upper[i + j] = up;
                middle[i + j] = mean;
                lower[i + j] = mean - k * sd;
                stddev[i + j] = sd;
            }
            i += size;
        }
        const std::size_t last = count - 1;
        out_ = {upper[last], middle[last], lower[last], stddev[last]};
        core_.moments().resume(m);
    }

private:
    BollingerBands(std::size_t n, double k) : core_(n), k_(k) {}

    BollingerCore core_;
    double k_;
    std::array<double, 4> out_{NAN, NAN, NAN, NAN};
};

}  // namespace plenko
