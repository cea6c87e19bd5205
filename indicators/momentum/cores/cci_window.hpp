#pragma once
// The commodity channel index over the last n typical prices: the mean is the
// window's sum taken afresh each bar (oldest first) divided by n, md the mean
// absolute deviation about a centre, and the value
// (tp − centre)/(0.015·md). A window of n equal typical prices reads exactly
// 0, decided by equality: md over such a window about a rounded mean keeps a
// one-ulp residue (13.35 three times has a mean one ulp away) and would read
// ±66.67; the run of equal prices ending at the newest is counted as they
// arrive. Shared by Cci, StochasticCci and AdaptiveCci (which supplies its
// own adaptive centre).

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/candle.hpp"

namespace plenko {

inline double typical_price(const Candle& c) { return (c.high + c.low + c.close) / 3.0; }

class CciWindow {
public:
    explicit CciWindow(std::size_t n) : prices_(n), nf_(static_cast<double>(n)) {}

    void push(double tp) {
        if (run_ > 0 && tp == prices_.newest()) {
            if (run_ < prices_.length()) ++run_;
        } else {
            run_ = 1;
        }
        prices_.push(tp);
    }
    bool full() const { return prices_.full(); }
    std::size_t length() const { return prices_.length(); }
    const RingWindow<double>& prices() const { return prices_; }
    // True when the full window holds n equal typical prices.
    bool flat() const { return run_ == prices_.length(); }

    // The index about the window's plain mean; meaningful once full.
    double value() const {
        if (flat()) return 0.0;
        double sum = 0.0;
        prices_.for_each([&](double v) { sum = sum + v; });
        return about(sum / nf_);
    }

    // The index of the newest price about `centre`, md taken about it too;
    // 0 on a flat window. Meaningful once full.
    double about(double centre) const {
        if (flat()) return 0.0;
        double deviation = 0.0;
        prices_.for_each([&](double v) { deviation = deviation + std::fabs(v - centre); });
        const double md = deviation / nf_;
        if (md == 0.0) return 0.0;
        return (prices_.newest() - centre) / (0.015 * md);
    }

private:
    RingWindow<double> prices_;
    double nf_;
    std::size_t run_ = 0;  // equal prices ending at the newest, at most n
};

}  // namespace plenko
