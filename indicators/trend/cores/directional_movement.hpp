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

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"

namespace plenko {

// The readings of one candle, as a batch loop hands them on.
struct DirectionalReadings {
    double plus_dm, minus_dm, plus_di, minus_di, dx;
};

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
        const double plus = ((up > down) & (up > 0.0)) ? up : 0.0;
        const double minus = ((down > up) & (down > 0.0)) ? down : 0.0;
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
        indexes(s_tr_, s_plus_, s_minus_, plus_di_, minus_di_, dx_);
        return true;
    }

    // Whether every later candle completes the sums (update() returns true).
    bool steady() const { return has_previous_ && summed_ >= n_; }

    // update() over candles [i, count) of a run once steady(), each one's
    // readings handed to emit(k, readings): the same operations in the same
    // order, the state kept in registers meanwhile. The indexes (+DI, −DI,
    // DX) only when `Indexes` (else those readings are 0): their divisions
    // fill the divider while the three smoothed sums wait on theirs.
    template <bool Indexes, class Emit>
    void steady_run(const CandleRun& bars, std::size_t i, std::size_t count, Emit emit) {
        if (i == count) return;
        double ph = prev_high_, pl = prev_low_, pc = prev_close_;
        double st = s_tr_, sp = s_plus_, sm = s_minus_;
        const double nf = nf_;
        // Locals: a store to a byte column (bytes may alias anything) would
        // otherwise reload the column pointers on every candle.
        const double *const highs = bars.high, *const lows = bars.low, *const closes = bars.close;
        for (; i < count; ++i) {
            const double high = highs[i], low = lows[i];
            const double up = high - ph;
            const double down = pl - low;
            const double plus = ((up > down) & (up > 0.0)) ? up : 0.0;
            const double minus = ((down > up) & (down > 0.0)) ? down : 0.0;
            const double tr = true_range(high, low, pc);
            ph = high;
            pl = low;
            pc = closes[i];
            st = st - st / nf + tr;
            sp = sp - sp / nf + plus;
            sm = sm - sm / nf + minus;
            DirectionalReadings r{sp, sm, 0.0, 0.0, 0.0};
            if constexpr (Indexes) indexes(st, sp, sm, r.plus_di, r.minus_di, r.dx);
            emit(i, r);
        }
        prev_high_ = ph;
        prev_low_ = pl;
        prev_close_ = pc;
        s_tr_ = st;
        s_plus_ = sp;
        s_minus_ = sm;
        indexes(st, sp, sm, plus_di_, minus_di_, dx_);
    }

    std::size_t length() const { return n_; }
    // Meaningful once update returned true.
    double plus_dm() const { return s_plus_; }
    double minus_dm() const { return s_minus_; }
    double plus_di() const { return plus_di_; }
    double minus_di() const { return minus_di_; }
    double dx() const { return dx_; }
    DirectionalReadings readings() const { return {s_plus_, s_minus_, plus_di_, minus_di_, dx_}; }

private:
    // +DI, −DI and DX of the smoothed sums. The quotients are formed whether
    // or not their divisor is 0 and then chosen (a select, not a branch, so
    // that a batch loop runs it in vector lanes); a chosen one never had a
    // zero divisor.
    static void indexes(double tr, double plus, double minus, double& plus_di, double& minus_di, double& dx) {
        const double p = 100.0 * plus / tr;
        const double m = 100.0 * minus / tr;
        plus_di = tr == 0.0 ? 0.0 : p;
        minus_di = tr == 0.0 ? 0.0 : m;
        const double di_sum = plus_di + minus_di;
        const double d = 100.0 * std::fabs(plus_di - minus_di) / di_sum;
        dx = di_sum == 0.0 ? 0.0 : d;
    }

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

// Which reading a member yields.
enum class DirectionalField { PlusDm, MinusDm, PlusDi, MinusDi, Dx };

// One reading of the system (a smoothed sum, an index or DX) as a member's
// value, from bar n + 1: PlusDm, MinusDm, PlusDi, MinusDi and Dx.
template <DirectionalField Field>
class DirectionalReading {
public:
    static Expected<DirectionalReading, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return DirectionalReading(period);
    }

    std::optional<double> update(const Candle& c) {
        if (!dm_.update(c)) return std::nullopt;
        return pick(dm_.readings());
    }
    void update_run(const CandleRun& bars, std::size_t count, const RunOutput& out) {
        double* const value = out.value;
        std::uint8_t* const has = out.has;
        const std::size_t i = warm_up(
            count, [&] { return dm_.steady(); },
            [&](std::size_t k) {
                write_result(value, has, k, update(Candle{0, 0.0, bars.high[k], bars.low[k], bars.close[k], 0.0}));
            });
        std::fill(has + i, has + count, std::uint8_t{1});  // apart: a byte store may alias the loop's state
        constexpr bool indexes = Field != DirectionalField::PlusDm && Field != DirectionalField::MinusDm;
        dm_.template steady_run<indexes>(bars, i, count,
                                         [&](std::size_t k, const DirectionalReadings& r) { value[k] = pick(r); });
    }
    std::size_t warmup_period() const { return sat_add(dm_.length(), 1); }

private:
    explicit DirectionalReading(std::size_t n) : dm_(n) {}
    static double pick(const DirectionalReadings& r) {
        if constexpr (Field == DirectionalField::PlusDm) return r.plus_dm;
        if constexpr (Field == DirectionalField::MinusDm) return r.minus_dm;
        if constexpr (Field == DirectionalField::PlusDi) return r.plus_di;
        if constexpr (Field == DirectionalField::MinusDi) return r.minus_di;
        if constexpr (Field == DirectionalField::Dx) return r.dx;
    }
    DirectionalMovement dm_;
};

}  // namespace plenko
