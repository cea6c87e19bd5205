// TradeSignAutocorrelation: Σ sign_i·sign_(i−1)/(n − 1) over the last n trade signs, no mean
// removed. The products are ±1, so their sum is kept as an exact count.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/trade_terms.hpp"

namespace plenko {

class TradeSignAutocorrelation {
public:
    static Expected<TradeSignAutocorrelation, IndicatorError> create(std::size_t period) {
        // A single sign has no neighbour, so period 1 would divide by n − 1 = 0.
        if (period < 2) {
            return unexpected(IndicatorError::invalid_period("trade-sign autocorrelation needs period >= 2"));
        }
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return TradeSignAutocorrelation(period);
    }

    std::optional<double> update(std::span<const Trade> trades) {
        return microstructure::last_trade_result(trades, [&](const Trade& t) { return on_trade(t); });
    }

    std::size_t warmup_period() const { return signs_.length(); }

private:
    explicit TradeSignAutocorrelation(std::size_t n) : signs_(n) {}

    std::optional<double> on_trade(const Trade& t) {
        // Size is ignored; only the side counts.
        const std::int64_t sign = t.is_sell ? -1 : 1;
        // The oldest neighbour product leaves with the oldest sign.
        if (signs_.full()) products_ -= std::int64_t{signs_[0]} * signs_[1];
        // newest() is still the previous sign here, since the push comes after.
        if (!signs_.empty()) products_ += std::int64_t{signs_.newest()} * sign;
        signs_.push(static_cast<std::int8_t>(sign));
        if (!signs_.full()) return std::nullopt;
        // n signs give n − 1 products. For example, n = 4 with signs +, +, −, − gives products +1,
        // −1, +1, a sum of 1, and a value of 1/3.
        return static_cast<double>(products_) / static_cast<double>(signs_.length() - 1);
    }

    RingWindow<std::int8_t> signs_;
    std::int64_t products_ = 0;  // Σ sign_i·sign_(i−1) over the window
};

IndicatorRow trade_sign_autocorrelation_row() {
    return make_row<TradeSignAutocorrelation, InputKind::Trades, ParamKind::Usize>(
               "TradeSignAutocorrelation", {50}, "Σ sign_i·sign_(i−1)/(n − 1) over the last n trade signs")
        .with_params({window_param("trades", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
