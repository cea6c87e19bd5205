// AdaptiveCci: a CCI about an adaptive mean, mean ← mean + sc·(tp − mean) with
// sc = (ER·(2/3 − 2/31) + 2/31)² from the efficiency ratio of the typical price over n changes; md about that
// mean; 0 when the last n typical prices are all equal.
//
// The mean is seeded with the plain mean of the first n typical prices and
// moves from bar n + 1 on, when the efficiency ratio first exists; that is
// the first value.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/adaptive_constant.hpp"
#include "indicators/momentum/cores/cci_window.hpp"

namespace plenko {

class AdaptiveCci {
public:
    static Expected<AdaptiveCci, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        if (period < 2) return unexpected(IndicatorError::invalid_period("adaptive CCI needs period >= 2"));
        return AdaptiveCci(period);
    }

    std::optional<double> update(const Candle& c) {
        const double tp = typical_price(c);
        prices_.push(tp);
        window_.push(tp);
        if (!seeded_) {
            seed_sum_ = seed_sum_ + tp;
            if (!window_.full()) return std::nullopt;
            mean_ = seed_sum_ / nf_;
            seeded_ = true;
            return std::nullopt;
        }
        mean_ = mean_ + adaptive_constant(prices_) * (tp - mean_);
        return window_.about(mean_);
    }
    std::size_t warmup_period() const { return sat_add(window_.length(), 1); }

private:
    explicit AdaptiveCci(std::size_t n) : prices_(n + 1), window_(n), nf_(static_cast<double>(n)) {}

    RingWindow<double> prices_;  // n + 1 typical prices: the last n changes
    CciWindow window_;           // the last n, for md and the flat test
    double nf_;
    double seed_sum_ = 0.0;
    double mean_ = 0.0;
    bool seeded_ = false;
};

IndicatorRow adaptive_cci_row() {
    return make_row<AdaptiveCci, InputKind::Candle, ParamKind::Usize>(
        "AdaptiveCci", {20}, "CCI about a mean that adapts by sc = (ER·(2/3 − 2/31) + 2/31)², ER over n typical prices")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n + 1");
}

}  // namespace plenko
