// AnchoredRsi: the RSI of all gains and losses since the first bar, 100 − 100/(1 + G/L) over their cumulative
// sums; 100 when only gains were seen, 50 when neither.

#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class AnchoredRsi {
public:
    static Expected<AnchoredRsi, IndicatorError> create() { return AnchoredRsi(); }

    std::optional<double> update(double close) {
        if (!has_previous_) {
            previous_ = close;
            has_previous_ = true;
            return std::nullopt;
        }
        const double change = close - previous_;
        previous_ = close;
        if (change > 0.0) gains_ = gains_ + change;
        if (-change > 0.0) losses_ = losses_ - change;
        if (losses_ != 0.0) return 100.0 - 100.0 / (1.0 + gains_ / losses_);
        return gains_ > 0.0 ? 100.0 : 50.0;
    }
    std::size_t warmup_period() const { return 2; }

private:
    AnchoredRsi() = default;
    double previous_ = 0.0;
    bool has_previous_ = false;
    double gains_ = 0.0;
    double losses_ = 0.0;
};

IndicatorRow anchored_rsi_row() {
    return make_row<AnchoredRsi, InputKind::Close>(
        "AnchoredRsi", {}, "RSI of the cumulative gains and losses since the first bar: 100 − 100/(1 + G/L)")
        .with_warmup("2");
}

}  // namespace plenko
