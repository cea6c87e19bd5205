#pragma once
// The three lines of a moving-average convergence over any averaging core:
// macd = A_fast(x) − A_slow(x) from the bar on which the slow average is
// ready, signal = A_signal(macd), histogram = macd − signal. Nothing exists
// before the signal does. Shared by MacdIndicator, MacdHistogram, MacdFix,
// ZeroLagMacd and ElderImpulse; the averages are exponential cores, the
// fixed-factor ones of MacdFix or zero-lag ones.

#include <optional>
#include <utility>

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

    std::optional<MacdValues> update(double x) {
        const auto f = fast_.update(x);
        const auto s = slow_.update(x);
        if (!f || !s) return std::nullopt;
        const double macd = *f - *s;
        const auto signal = signal_.update(macd);
        if (!signal) return std::nullopt;
        return MacdValues{macd, *signal, macd - *signal};
    }

private:
    Fast fast_;
    Slow slow_;
    Signal signal_;
};

}  // namespace plenko
