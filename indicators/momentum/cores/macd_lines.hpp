#pragma once
// The three lines of a moving-average convergence over any averaging core:
// macd = A_fast(x) − A_slow(x) from the bar on which the slow average is
// ready, signal = A_signal(macd), histogram = macd − signal. Nothing exists
// before the signal does. Shared by MacdIndicator, MacdHistogram, MacdFix,
// ZeroLagMacd and ElderImpulse; the averages are exponential cores, the
// fixed-factor ones of MacdFix or zero-lag ones.

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "indicators/momentum/cores/maybe.hpp"

namespace plenko {

struct MacdValues {
    double macd;
    double signal;
    double histogram;
};

template <class Fast, class Slow, class Signal>
class MacdLines {
public:
    MacdLines(Fast fast, Slow slow, Signal signal)
        : fast_(std::move(fast)), slow_(std::move(slow)), signal_(std::move(signal)) {}

    // True when the three lines exist after this input; values() has them.
    bool update(double x) {
        const Maybe f = maybe(fast_.update(x));
        const Maybe s = maybe(slow_.update(x));
        if (!f.has || !s.has) return false;
        const double macd = f.value - s.value;
        const Maybe signal = maybe(signal_.update(macd));
        if (!signal.has) return false;
        values_ = {macd, signal.value, macd - signal.value};
        return true;
    }

    const MacdValues& values() const { return values_; }

    // Exponential cores (their seeded update next(x, value)):
    // whether update() now yields on every input.
    bool steady() const requires requires(const Signal& a) { a.next(0.0, 0.0); }
    {
        return signal_.ready();  // the signal is fed only once both averages are
    }

    // update() over x[i .. count) once steady(), each bar's lines handed to
    // emit(k, macd, signal, histogram); the same operations in the same
    // order, with the three averages' values kept in registers.
    template <class Emit>
    requires requires(const Fast& f, const Slow& s, const Signal& g) {
        f.next(0.0, 0.0);
        s.next(0.0, 0.0);
        g.next(0.0, 0.0);
    }
    void steady_run(const double* x, std::size_t i, std::size_t count, Emit emit) {
        if (i == count) return;
        double f = fast_.value(), s = slow_.value(), g = signal_.value();
        double macd = 0.0;
        for (; i < count; ++i) {
            f = fast_.next(x[i], f);
            s = slow_.next(x[i], s);
            macd = f - s;
            g = signal_.next(macd, g);
            emit(i, macd, g, macd - g);
        }
        fast_.resume(f);
        slow_.resume(s);
        signal_.resume(g);
        values_ = {macd, g, macd - g};
    }

private:
    Fast fast_;
    Slow slow_;
    Signal signal_;
    MacdValues values_{0.0, 0.0, 0.0};
};

}  // namespace plenko
