// AtrBands: middle = the close; upper/lower = close ± k·ATR(n).

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/wilder_atr.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Keeps the last bands in out_ and recomputes them only when the ATR block yields a value. An
// update without an ATR returns nothing and leaves the previous bands untouched, so field_values
// reads NaN until the first ATR.
class AtrBands {
public:
    static constexpr std::array<std::string_view, 3> field_names{"upper", "middle", "lower"};

    static Expected<AtrBands, IndicatorError> create(std::size_t period, double k);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return atr_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    AtrBands(std::size_t n, double k) : atr_(n), k_(k) {}

    WilderAtr atr_;
    double k_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<AtrBands, IndicatorError> AtrBands::create(std::size_t period, double k) {
    // Only the period is checked here. Its error is passed on as it is, and k is stored as given.
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return AtrBands(period, k);
}

std::optional<double> AtrBands::update(const Candle& c) {
    const auto atr = atr_.update(c);
    if (!atr) return std::nullopt;
    // Worked example: close 100, k 2 and ATR 1.5 give a width of 3, so out_ becomes {103, 100, 97}
    // and update returns 103, the upper band.
    const double width = k_ * *atr;
    out_ = {c.close + width, c.close, c.close - width};
    return out_[0];
}

IndicatorRow atr_bands_row() {
    return make_row<AtrBands, InputKind::Candle, ParamKind::Usize, ParamKind::F64>(
        "AtrBands", {14, 2},
        "close ± k·ATR(n)")
        .with_params({window_param("period", "n"), number_param("multiplier", "k")})
        .with_warmup("n");
}

}  // namespace plenko
