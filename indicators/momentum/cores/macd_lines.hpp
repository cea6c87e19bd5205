#pragma once
// The three lines of a moving-average convergence over any averaging core:
// macd = A_fast(x) − A_slow(x) from the bar on which the slow average is
// ready, signal = A_signal(macd), histogram = macd − signal. Nothing exists
// before the signal does. Shared by MacdIndicator, MacdHistogram, MacdFix,
// ZeroLagMacd and ElderImpulse; the averages are exponential cores, the
// fixed-factor ones of MacdFix or zero-lag ones.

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

private:
    Fast fast_;
    Slow slow_;
    Signal signal_;
    MacdValues values_{0.0, 0.0, 0.0};
};

}  // namespace plenko
