// ProjectionOscillator (Widner): 100·(close − lower)/(upper − lower) of the
// projection bands over n, 50 when the bands coincide. With n = 1 the slopes
// are 0 and the bands are the candle's own high and low.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/projection_bands.hpp"

namespace plenko {

class ProjectionOscillator {
public:
    static Expected<ProjectionOscillator, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return core_.length(); }

private:
    explicit ProjectionOscillator(std::size_t n) : core_(n) {}

    ProjectionCore core_;
};

Expected<ProjectionOscillator, IndicatorError> ProjectionOscillator::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return ProjectionOscillator(period);
}

std::optional<double> ProjectionOscillator::update(const Candle& c) {
    const auto bands = core_.update(c);
    if (!bands) return std::nullopt;
    const double width = bands->upper - bands->lower;
    if (width == 0.0) return 50.0;
    return 100.0 * (c.close - bands->lower) / width;
}

IndicatorRow projection_oscillator_row() {
    return make_row<ProjectionOscillator, InputKind::Candle, ParamKind::Usize>(
        "ProjectionOscillator", {14},
        "100·(close - lower)/(upper - lower) of the projection bands; 50 when they coincide")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
