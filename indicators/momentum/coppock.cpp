// Coppock: the weighted moving average of the sum of two percent rates of change, WMA_w(ROC_r1 + ROC_r2);
// a rate of change is 0 when its old close is 0.

#include <algorithm>
#include <cstddef>
#include <optional>

#include "indicators/blocks/weighted_average.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"
#include "indicators/momentum/cores/rate_of_change.hpp"

namespace plenko {

// Adds two percent rates of change of the closes, r1 and r2 bars back, and smooths the sum with a
// weighted moving average of length w. Each LaggedClose keeps its own ring of closes and yields
// the close from that many bars back once the ring is full. The average receives input only on
// bars where both lagged closes exist.
class Coppock {
public:
    static Expected<Coppock, IndicatorError> create(std::size_t first, std::size_t second, std::size_t wma_length) {
        if (auto ok = check_periods({first, second, wma_length}); !ok) return unexpected(ok.error());
        return Coppock(first, second, wma_length);
    }

    std::optional<double> update(double close) {
        // Both rings are fed on every bar, before either result is tested, so each ring stays
        // aligned with the bar count even while the other is still filling.
        const Maybe old1 = maybe(first_.update(close));
        const Maybe old2 = maybe(second_.update(close));
        if (!old1.has || !old2.has) return std::nullopt;
        // A zero old close makes its rate of change 0 rather than dividing by zero.
        return average_.update(percent_change(close, old1.value) + percent_change(close, old2.value));
    }
    // With the defaults 14, 11, 10 both lagged closes exist from bar 15, and the count is max(14,
    // 11) + 10 = 24.
    std::size_t warmup_period() const { return sat_add(std::max(first_.lag(), second_.lag()), average_.length()); }

private:
    Coppock(std::size_t r1, std::size_t r2, std::size_t w) : first_(r1), second_(r2), average_(w) {}

    LaggedClose first_;
    LaggedClose second_;
    WeightedAverage average_;
};

IndicatorRow coppock_row() {
    return make_row<Coppock, InputKind::Close, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
        "Coppock", {14, 11, 10}, "Coppock curve: WMA(w) of ROC(r1) + ROC(r2)")
        .with_params({window_param("first ROC length", "r1"),
                      window_param("second ROC length", "r2"),
                      window_param("WMA length", "w")})
        .with_warmup("max(r1, r2) + w");
}

}  // namespace plenko
