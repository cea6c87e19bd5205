// MaEnvelope: s = simple average of the last n closes; upper = (1 + f)·s,
// middle = s, lower = (1 − f)·s, the fraction f applied directly.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Percentage envelope around a simple average; the three bands are scaled copies of one mean and
// live in out_.
class MaEnvelope {
public:
    static constexpr std::array<std::string_view, 3> field_names{"upper", "middle", "lower"};

    static Expected<MaEnvelope, IndicatorError> create(std::size_t period, double fraction);

    std::optional<double> update(double close);
    // The first value comes once n closes are averaged.
    std::size_t warmup_period() const { return sma_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    MaEnvelope(std::size_t n, double fraction) : sma_(n), fraction_(fraction) {}

    SimpleAverage sma_;
    double fraction_;
    // NaN until the average is ready.
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<MaEnvelope, IndicatorError> MaEnvelope::create(std::size_t period, double fraction) {
    // fraction is not range-checked here. A negative fraction swaps upper and lower, and a
    // fraction above 1 makes lower negative when s is positive.
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return MaEnvelope(period, fraction);
}

std::optional<double> MaEnvelope::update(double close) {
    const auto s = sma_.update(close);
    // Nothing is stored until the simple average has n closes.
    if (!s) return std::nullopt;
    // Example: s = 100 and f = 0.05 give 105, 100 and 95.
    out_ = {(1.0 + fraction_) * *s, *s, (1.0 - fraction_) * *s};
    return out_[0];
}

IndicatorRow ma_envelope_row() {
    return make_row<MaEnvelope, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "MaEnvelope", {20, 0.05},
        "SMA(n) scaled by (1 + fraction) and (1 - fraction)")
        .with_params({window_param("period", "n"), number_param("fraction", "fraction")})
        .with_warmup("n");
}

}  // namespace plenko
