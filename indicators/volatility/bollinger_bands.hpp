#pragma once
// BollingerBands: mean m and population standard deviation sd of the last n
// closes (anchored sums, rebuilt every n closes); upper = m + k·sd,
// middle = m, lower = m − k·sd, stddev = sd. BollingerCore is shared by
// PercentB, BollingerBandwidth and DoubleBollinger.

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
        ShiftedMoments<2>::Steady m = core_.moments().steady();
        double* const upper = out.fields[0];
        double* const middle = out.fields[1];
        double* const lower = out.fields[2];
        double* const stddev = out.fields[3];
        double* const value = out.value;
        std::uint8_t* const has = out.has;
        const double k = k_;
        double last[4] = {};
        for (; i < count; ++i) {
            m.push(close[i]);
            const double mean = m.mean();
            const double sd = std::sqrt(m.variance());
            last[0] = mean + k * sd;
            last[1] = mean;
            last[2] = mean - k * sd;
            last[3] = sd;
            value[i] = last[0];
            has[i] = 1;
            upper[i] = last[0];
            middle[i] = mean;
            lower[i] = last[2];
            stddev[i] = sd;
        }
        out_ = {last[0], last[1], last[2], last[3]};
        core_.moments().resume(m);
    }

private:
    BollingerBands(std::size_t n, double k) : core_(n), k_(k) {}

    BollingerCore core_;
    double k_;
    std::array<double, 4> out_{NAN, NAN, NAN, NAN};
};

}  // namespace plenko
