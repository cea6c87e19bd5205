// TrendStrengthIndex: r² of the last n closes against their bar index 0 … n − 1, from mean-centred sums
// Sxy²/(Sxx·Syy); 0 when the closes are all equal.
//
// The sums are taken afresh each bar, oldest first, about the window's plain
// mean and the index mean (n − 1)/2. A flat window is recognised by equality
// (its rounded mean may sit an ulp away from the closes). Rounding can carry
// Sxy² past Sxx·Syy on a straight line, so the ratio is capped at 1.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TrendStrengthIndex {
public:
    static Expected<TrendStrengthIndex, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        if (period < 2) return unexpected(IndicatorError::invalid_period("period must be >= 2 for a regression"));
        return TrendStrengthIndex(period);
    }

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return closes_.length(); }

private:
    explicit TrendStrengthIndex(std::size_t n)
        : closes_(n), nf_(static_cast<double>(n)), index_mean_((static_cast<double>(n) - 1.0) / 2.0) {}

    RingWindow<double> closes_;
    double nf_;
    double index_mean_;
};

std::optional<double> TrendStrengthIndex::update(double close) {
    closes_.push(close);
    if (!closes_.full()) return std::nullopt;
    double sum = 0.0;
    bool equal = true;
    const double first = closes_.oldest();
    closes_.for_each([&](double y) {
        sum = sum + y;
        equal = equal && y == first;
    });
    if (equal) return 0.0;
    const double mean = sum / nf_;
    double sxy = 0.0;
    double sxx = 0.0;
    double syy = 0.0;
    double i = 0.0;
    closes_.for_each([&](double y) {
        const double dx = i - index_mean_;
        const double dy = y - mean;
        sxy = sxy + dx * dy;
        sxx = sxx + dx * dx;
        syy = syy + dy * dy;
        i = i + 1.0;
    });
    const double denominator = sxx * syy;
    if (!(denominator > 0.0)) return 0.0;
    const double r2 = sxy * sxy / denominator;
    return r2 > 1.0 ? 1.0 : r2;
}

IndicatorRow trend_strength_index_row() {
    return make_row<TrendStrengthIndex, InputKind::Close, ParamKind::Usize>(
        "TrendStrengthIndex", {14}, "r² of the last n closes against their bar index; 0 when the closes are all equal")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
