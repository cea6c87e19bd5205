// AmihudIlliquidity: mean over the last n trades of |ln(price/previous price)|/(price·size);
// trades of size 0 or without a positive price are skipped.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/resummed_window.hpp"
#include "indicators/microstructure/cores/trade_terms.hpp"

namespace plenko {

class AmihudIlliquidity {
public:
    static Expected<AmihudIlliquidity, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return AmihudIlliquidity(period);
    }

    std::optional<double> update(std::span<const Trade> trades) {
        if (trades.empty()) return std::nullopt;
        for (const Trade& t : trades) on_trade(t);
        // A bar whose trades were all skipped repeats the last value.
        if (!ratios_.full()) return std::nullopt;
        return value_;
    }

    std::size_t warmup_period() const { return sat_add(ratios_.length(), 1); }

private:
    explicit AmihudIlliquidity(std::size_t n) : ratios_(n) {}

    void on_trade(const Trade& t) {
        // A zero size carries no price impact; a price that is not above 0 has no log return.
        if (t.size == 0.0 || !(t.price > 0.0)) return;
        if (!has_previous_) {
            previous_ = t.price;
            has_previous_ = true;
            return;
        }
        const double r = std::log(t.price / previous_);
        previous_ = t.price;
        ratios_.push(std::fabs(r) / (t.price * t.size));
        if (ratios_.full()) value_ = ratios_.mean();
    }

    microstructure::ResummedWindow ratios_;
    double previous_ = 0.0;
    bool has_previous_ = false;
    double value_ = 0.0;
};

IndicatorRow amihud_illiquidity_row() {
    return with_first_value(make_row<AmihudIlliquidity, InputKind::Trades, ParamKind::Usize>(
                                "AmihudIlliquidity", {20},
                                "mean of |log return|/(price·size) over the last n trades; zero sizes are skipped"),
                            FirstValue::NotBeforeWarmup)
        .with_params({window_param("trades", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
