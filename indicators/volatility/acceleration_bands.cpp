// AccelerationBands: per candle f = (high − low) / (high + low), 0 when
// high + low is 0; upper = simple average over n of high·(1 + factor·f),
// middle = simple average of the close, lower = simple average of
// low·(1 − factor·f).

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Feeds three simple averages of equal length in lockstep, one per band, from the same candle.
class AccelerationBands {
public:
    static constexpr std::array<std::string_view, 3> field_names{"upper", "middle", "lower"};

    static Expected<AccelerationBands, IndicatorError> create(std::size_t period, double factor);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return middle_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    AccelerationBands(std::size_t n, double factor) : upper_(n), middle_(n), lower_(n), factor_(factor) {}

    SimpleAverage upper_;
    SimpleAverage middle_;
    SimpleAverage lower_;
    double factor_;
    // NaN until all three averages have a full window.
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<AccelerationBands, IndicatorError> AccelerationBands::create(std::size_t period, double factor) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return AccelerationBands(period, factor);
}

std::optional<double> AccelerationBands::update(const Candle& c) {
    // f is the candle's range relative to the sum of high and low; the guard avoids dividing by
    // zero when high + low is 0.
    const double sum = c.high + c.low;
    const double f = sum == 0.0 ? 0.0 : (c.high - c.low) / sum;
    // Example: high 110, low 90 gives f = 20/200 = 0.1; with factor 4, the upper input is 110·1.4
    // = 154 and the lower input is 90·0.6 = 54.
    const auto upper = upper_.update(c.high * (1.0 + factor_ * f));
    const auto middle = middle_.update(c.close);
    const auto lower = lower_.update(c.low * (1.0 - factor_ * f));
    // All three averages are updated before this check, so their windows stay aligned even on
    // candles that yield nothing; sharing n, they become ready on the same candle.
    if (!upper || !middle || !lower) return std::nullopt;
    out_ = {*upper, *middle, *lower};
    // upper is the primary value; all three bands are read through field_values.
    return out_[0];
}

IndicatorRow acceleration_bands_row() {
    return make_row<AccelerationBands, InputKind::Candle, ParamKind::Usize, ParamKind::F64>(
        "AccelerationBands", {20, 4},
        "SMA(n) of high·(1 + factor·f), of the close and of low·(1 - factor·f), f = (high - low)/(high + low)")
        .with_params({window_param("period", "n"), number_param("factor", "factor")})
        .with_warmup("n");
}

}  // namespace plenko
