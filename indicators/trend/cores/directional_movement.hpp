#pragma once
// Wilder's directional movement. The first candle is only stored; each later
// one gives up = high − prev high and down = prev low − low, +DM = up when
// up > down and up > 0 (else 0), −DM = down when down > up and down > 0
// (else 0), and the true range. The first n of each are summed; from then on
// each sum S becomes S − S/n + value (Wilder's running-sum form). With the
// sums complete (bar n + 1):
//   +DI = (100·S(+DM))/S(TR), −DI = (100·S(−DM))/S(TR), both 0 when S(TR) is 0;
//   DX  = (100·|+DI − −DI|)/(+DI + −DI), 0 when the sum is 0.
// The zero tests are made on the very sums that divide, so no quotient here
// can come from a zero denominator.
//
// Shared by PlusDm, MinusDm, PlusDi, MinusDi, Dx, Adx and Adxr.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"

namespace plenko {

class DirectionalMovement {
public:
    explicit DirectionalMovement(std::size_t n) : n_(n), nf_(static_cast<double>(n)) {}

    // Feeds one candle; true once the sums are complete (from bar n + 1).
    bool update(const Candle& c) {
        if (!has_previous_) {
            remember(c);
            has_previous_ = true;
            return false;
        }
        const double up = c.high - prev_high_;
        const double down = prev_low_ - c.low;
        // Selected without branching: which move wins is data, and a branch
        // on it mispredicts about every other bar.
        const double plus = (up > down) & (up > 0.0) ? up : 0.0;
        const double minus = (down > up) & (down > 0.0) ? down : 0.0;
        const double tr = true_range(c.high, c.low, prev_close_);
        remember(c);
        if (summed_ < n_) {
            s_tr_ = s_tr_ + tr;
            s_plus_ = s_plus_ + plus;
            s_minus_ = s_minus_ + minus;
            if (++summed_ < n_) return false;
        } else {
            s_tr_ = s_tr_ - s_tr_ / nf_ + tr;
            s_plus_ = s_plus_ - s_plus_ / nf_ + plus;
            s_minus_ = s_minus_ - s_minus_ / nf_ + minus;
        }
        if (s_tr_ == 0.0) {
            plus_di_ = 0.0;
            minus_di_ = 0.0;
        } else {
            plus_di_ = 100.0 * s_plus_ / s_tr_;
            minus_di_ = 100.0 * s_minus_ / s_tr_;
        }
        const double di_sum = plus_di_ + minus_di_;
        dx_ = di_sum == 0.0 ? 0.0 : 100.0 * std::fabs(plus_di_ - minus_di_) / di_sum;
        return true;
    }

    std::size_t length() const { return n_; }
    // Meaningful once update returned true.
    double plus_dm() const { return s_plus_; }
    double minus_dm() const { return s_minus_; }
    double plus_di() const { return plus_di_; }
    double minus_di() const { return minus_di_; }
    double dx() const { return dx_; }

private:
    void remember(const Candle& c) {
        prev_high_ = c.high;
        prev_low_ = c.low;
        prev_close_ = c.close;
    }

    std::size_t n_;
    double nf_;
    bool has_previous_ = false;
    double prev_high_ = 0.0;
    double prev_low_ = 0.0;
    double prev_close_ = 0.0;
    std::size_t summed_ = 0;  // terms in the initial plain sums, at most n
    double s_tr_ = 0.0;
    double s_plus_ = 0.0;
    double s_minus_ = 0.0;
    double plus_di_ = 0.0;
    double minus_di_ = 0.0;
    double dx_ = 0.0;
};

// One reading of the system (a smoothed sum, an index or DX) as a member's
// value, from bar n + 1: PlusDm, MinusDm, PlusDi, MinusDi and Dx.
template <double (DirectionalMovement::*Reading)() const>
class DirectionalReading {
public:
    static Expected<DirectionalReading, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return DirectionalReading(period);
    }

    std::optional<double> update(const Candle& c) {
        if (!dm_.update(c)) return std::nullopt;
        return (dm_.*Reading)();
    }
    std::size_t warmup_period() const { return sat_add(dm_.length(), 1); }

private:
    explicit DirectionalReading(std::size_t n) : dm_(n) {}
    DirectionalMovement dm_;
};

}  // namespace plenko
