// ChoppinessIndex: (100·log10(ΣTR / (highest high − lowest low)))/log10(n)
// over the last n candles; 100 when the highest high equals the lowest low.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/sliding_extreme.hpp"
#include "indicators/trend/cores/window_sum.hpp"

namespace plenko {

// ChoppinessIndex keeps a running n-bar sum of true ranges and an n-bar high and low window. Both
// are pushed on every candle, so they fill together.
class ChoppinessIndex {
public:
    static Expected<ChoppinessIndex, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        // The true range core gets every candle, so its state stays current for the next bar's
        // range.
        ranges_.push(true_range_.update(c));
        extremes_.push(c.high, c.low);
        if (!ranges_.full()) return std::nullopt;
        const double span = extremes_.max() - extremes_.min();
        // A flat window is the sideways extreme: the ratio's limit is +∞.
        if (span == 0.0) return 100.0;
        // With n = 10, ΣTR = 50 and a span of 5, the result is 100·log10(10)/log10(10) = 100. When
        // ΣTR equals the span, the result is 0.
        return 100.0 * std::log10(ranges_.sum() / span) / log10_n_;
    }
    std::size_t warmup_period() const { return ranges_.length(); }

private:
    explicit ChoppinessIndex(std::size_t n)
        : ranges_(n), extremes_(n), log10_n_(std::log10(static_cast<double>(n))) {}

    TrueRangeCore true_range_;
    WindowSum ranges_;
    SlidingBounds extremes_;  // highest high and lowest low
    double log10_n_;
};

Expected<ChoppinessIndex, IndicatorError> ChoppinessIndex::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // A period of 1 is refused because log10(1) = 0 would be the divisor.
    if (period < 2) return unexpected(IndicatorError::invalid_period("choppiness index needs period >= 2"));
    return ChoppinessIndex(period);
}

IndicatorRow choppiness_index_row() {
    return make_row<ChoppinessIndex, InputKind::Candle, ParamKind::Usize>(
        "ChoppinessIndex", {14},
        "(100·log10(ΣTR over n / (highest high − lowest low)))/log10(n); 100 on a flat window")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
