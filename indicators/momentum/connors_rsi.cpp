// ConnorsRsi: the mean of RSI(p1) of the closes, RSI(p2) of the up/down streak length, and the percent rank
// of the latest one-bar return among the last p3 returns.
//
// streak = max(streak, 0) + 1 after a higher close, min(streak, 0) − 1 after
// a lower one, 0 after an equal one. The rank is 100·(stored returns strictly
// below the latest)/p3, the latest among them. A bar whose previous close is
// 0 forms no return: both RSI parts still advance, but the bar has no rank
// and yields nothing.

#include <algorithm>
#include <cstddef>
#include <optional>

#include "indicators/blocks/relative_strength.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"

namespace plenko {

class ConnorsRsi {
public:
    static Expected<ConnorsRsi, IndicatorError> create(std::size_t rsi_length, std::size_t streak_length,
                                                       std::size_t rank_length) {
        if (auto ok = check_periods({rsi_length, streak_length, rank_length}); !ok) return unexpected(ok.error());
        return ConnorsRsi(rsi_length, streak_length, rank_length);
    }

    std::optional<double> update(double close);
    std::size_t warmup_period() const {
        return std::max({sat_add(closes_rsi_.length(), 1), sat_add(streak_rsi_.length(), 2),
                         sat_add(returns_.length(), 1)});
    }

private:
    ConnorsRsi(std::size_t p1, std::size_t p2, std::size_t p3)
        : closes_rsi_(p1), streak_rsi_(p2), returns_(p3), p3_(static_cast<double>(p3)) {}

    std::optional<double> rank_of_new_return(double close);

    RelativeStrength closes_rsi_;
    RelativeStrength streak_rsi_;
    RingWindow<double> returns_;  // the last p3 one-bar returns
    double p3_;
    double previous_ = 0.0;
    bool has_previous_ = false;
    double streak_ = 0.0;
};

std::optional<double> ConnorsRsi::update(double close) {
    const Maybe price_part = maybe(closes_rsi_.update(close));
    if (!has_previous_) {
        previous_ = close;
        has_previous_ = true;
        return std::nullopt;
    }
    if (close > previous_) {
        streak_ = std::max(streak_, 0.0) + 1.0;
    } else if (close < previous_) {
        streak_ = std::min(streak_, 0.0) - 1.0;
    } else {
        streak_ = 0.0;
    }
    const Maybe streak_part = maybe(streak_rsi_.update(streak_));
    const Maybe rank_part = maybe(rank_of_new_return(close));
    previous_ = close;
    if (!price_part.has || !streak_part.has || !rank_part.has) return std::nullopt;
    return (price_part.value + streak_part.value + rank_part.value) / 3.0;
}

std::optional<double> ConnorsRsi::rank_of_new_return(double close) {
    if (previous_ == 0.0) return std::nullopt;
    const double latest = (close - previous_) / previous_;
    returns_.push(latest);
    if (!returns_.full()) return std::nullopt;
    std::size_t below = 0;
    returns_.for_each([&](double r) { below += r < latest ? 1 : 0; });
    return 100.0 * static_cast<double>(below) / p3_;
}

IndicatorRow connors_rsi_row() {
    return with_first_value(
        make_row<ConnorsRsi, InputKind::Close, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
            "ConnorsRsi", {3, 2, 100},
            "mean of RSI(p1) of closes, RSI(p2) of the streak length and the percent rank of the return over p3"),
        FirstValue::NotBeforeWarmup)
        .with_params({window_param("RSI length", "p1"),
                      window_param("streak RSI length", "p2"),
                      window_param("rank length", "p3")})
        .with_warmup("max(p1 + 1, p2 + 2, p3 + 1)");
}

}  // namespace plenko
