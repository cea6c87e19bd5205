// Direction of the last n closes: the sign (1, −1 or 0) of Σ(i − (n − 1)/2)(yᵢ − ȳ), the
// numerator of the least-squares slope, recomputed from the window.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/blocks/window_mean.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Keeps the last n closes in a RingWindow and, once it is full, recomputes on every bar the
// cross-sum of centred positions against centred closes, returning only its sign. Positions are
// numbered 0 to n − 1 in the order in which for_each visits the values. Only create builds one,
// and periods below 2 are rejected.
class TrendLabel {
public:
    static Expected<TrendLabel, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit TrendLabel(std::size_t n);
    RingWindow<double> ring_;
};

TrendLabel::TrendLabel(std::size_t n) : ring_(n) {}

Expected<TrendLabel, IndicatorError> TrendLabel::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // With n = 1 the single position equals the centre, so the cross-sum would always be 0.
    if (period < 2) return unexpected(IndicatorError::invalid_period("trend label needs period >= 2"));
    return TrendLabel(period);
}

std::optional<double> TrendLabel::update(double close) {
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    const double n = static_cast<double>(ring_.length());
    const double mean = window_mean(ring_);
    // For n = 4 the centre is 1.5, giving weights −1.5, −0.5, 0.5 and 1.5. Closes 1, 2, 2, 5 (mean
    // 2.5) give cross = 2.25 + 0.25 − 0.25 + 3.75 = 6, so the label is 1.
    const double centre = (n - 1.0) / 2.0;
    double cross = 0.0;
    double i = 0.0;
    ring_.for_each([&](double y) {
        cross = cross + (i - centre) * (y - mean);
        i = i + 1.0;
    });
    if (cross > 0.0) return 1.0;
    if (cross < 0.0) return -1.0;
    // Only an exact 0, as from a flat window, reaches this line; no tolerance is applied to cross.
    return 0.0;
}

IndicatorRow trend_label_row() {
    return make_row<TrendLabel, InputKind::Close, ParamKind::Usize>(
        "TrendLabel", {20},
        "sign of the least-squares slope of the last n closes: 1, -1 or 0")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
