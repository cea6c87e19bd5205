// TdRei: range expansion index, 100 · Σw / Σu over the last n candles clamped
// to [−100, 100] (0 when Σu is exactly 0), with u = |H − H2| + |L − L2| and
// w = (H − H2) + (L − L2) on candles that overlap the candles 5 or 6 back
// (or whose candle 2 back overlaps the closes 7 or 8 back), else 0. Both
// sums are taken afresh from the window on every bar, oldest first.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TdRei {
public:
    static constexpr std::size_t kHistory = 8;  // earlier candles the rule reads

    static Expected<TdRei, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return TdRei(period);
    }

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return sat_add(terms_.length(), kHistory); }

private:
    struct Bar {
        double high;
        double low;
        double close;
    };
    struct Term {
        double w;
        double u;
    };
    explicit TdRei(std::size_t n) : history_(kHistory), terms_(n) {}

    // The candle k bars before the current one, 1 ≤ k ≤ 8.
    const Bar& ago(std::size_t k) const { return history_[kHistory - k]; }

    RingWindow<Bar> history_;  // the 8 candles before the current one
    RingWindow<Term> terms_;
};

std::optional<double> TdRei::update(const Candle& c) {
    if (!history_.full()) {
        history_.push({c.high, c.low, c.close});
        return std::nullopt;
    }
    const double h = c.high;
    const double l = c.low;
    const Bar& b2 = ago(2);
    const bool a = (h >= ago(5).low || h >= ago(6).low) && (l <= ago(5).high || l <= ago(6).high);
    const bool b = (b2.high >= ago(7).close || b2.high >= ago(8).close) &&
                   (b2.low <= ago(7).close || b2.low <= ago(8).close);
    const double w = a || b ? (h - b2.high) + (l - b2.low) : 0.0;
    const double u = std::fabs(h - b2.high) + std::fabs(l - b2.low);
    history_.push({c.high, c.low, c.close});
    terms_.push({w, u});
    if (!terms_.full()) return std::nullopt;
    double ws = 0.0;
    double us = 0.0;
    terms_.for_each([&](const Term& t) {
        ws = ws + t.w;
        us = us + t.u;
    });
    if (us == 0.0) return 0.0;
    const double rei = (100.0 * ws) / us;
    if (rei > 100.0) return 100.0;
    if (rei < -100.0) return -100.0;
    return rei;
}

IndicatorRow td_rei_row() {
    return make_row<TdRei, InputKind::Candle, ParamKind::Usize>(
        "TdRei", {5},
        "range expansion index: 100 * sum of qualifying two-bar high and low changes over the sum of their "
        "absolute values, n candles, in [-100, 100]")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 8");
}

}  // namespace plenko
