/*
 * Builds projection bands from candles. ProjectionCore keeps two sliding regressions, one over
 * highs and one over lows. Once both windows are full, it moves every window value forward along
 * its series' slope to the newest position and keeps the largest projected high and the smallest
 * projected low. ProjectionBands wraps the core, refuses periods below 2, stores upper, midpoint
 * and lower for field_values, and returns upper.
 */
#include "indicators/volatility/projection_bands.hpp"

#include <limits>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

namespace {

// The extreme of the window's values carried forward to the newest position
// along `slope`; `better` picks the extreme.
template <class Better>
double projected_extreme(const RingWindow<double>& w, double slope, Better better) {
    // Index of the last element for_each visits, counting from 0. Each value is moved (newest − i)
    // slope steps, so with 4 values the first visited moves 3 steps and the last moves none.
    const double newest = static_cast<double>(w.size() - 1);
    double best = std::numeric_limits<double>::quiet_NaN();
    double i = 0.0;
    w.for_each([&](double v) {
        best = better(best, v + slope * (newest - i));
        i = i + 1.0;
    });
    return best;
}

}  // namespace

std::optional<ProjectionCore::Bands> ProjectionCore::update(const Candle& c) {
    highs_.push(c.high);
    lows_.push(c.low);
    // Highs and lows each take one push per candle, so once highs_ is full, lows_ is full too.
    if (!highs_.full()) return std::nullopt;
    // A one-candle window has no slope; it projects nothing forward.
    const bool sloped = highs_.length() > 1;
    const double high_slope = sloped ? highs_.slope() : 0.0;
    const double low_slope = sloped ? lows_.slope() : 0.0;
    return Bands{projected_extreme(highs_.window(), high_slope, max_keeping_numbers),
                 projected_extreme(lows_.window(), low_slope, min_keeping_numbers)};
}

Expected<ProjectionBands, IndicatorError> ProjectionBands::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // The core itself copes with a one-candle window by using a zero slope, but this indicator
    // still refuses periods below 2; ProjectionOscillator accepts them.
    if (period < 2) return unexpected(IndicatorError::invalid_period("projection bands need period >= 2"));
    return ProjectionBands(period);
}

std::optional<double> ProjectionBands::update(const Candle& c) {
    const auto bands = core_.update(c);
    if (!bands) return std::nullopt;
    // Kept in field_names order so that field_values lines up with the names.
    out_ = {bands->upper, safe_midpoint(bands->upper, bands->lower), bands->lower};
    return out_[0];
}

IndicatorRow projection_bands_row() {
    return make_row<ProjectionBands, InputKind::Candle, ParamKind::Usize>(
        "ProjectionBands", {14},
        "largest high and smallest low of the last n, each carried forward along the least-squares slope of its series")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
