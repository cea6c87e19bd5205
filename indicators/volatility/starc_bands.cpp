// StarcBands: middle = simple average of the close over the SMA length;
// upper/lower = middle ± k·ATR over the ATR length (Wilder's smoothing).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/wilder_atr.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Combines a simple average of the close with a Wilder ATR over its own length to form three
// bands. update returns the upper band and caches all three for field_values.
class StarcBands {
public:
    static constexpr std::array<std::string_view, 3> field_names{"upper", "middle", "lower"};

    static Expected<StarcBands, IndicatorError> create(std::size_t sma_length, std::size_t atr_length, double k);

    std::optional<double> update(const Candle& c);
    // The two stages fill independently, so output starts only once the longer one is full; with
    // the defaults 6 and 15, that is candle 15.
    std::size_t warmup_period() const { return std::max(sma_.length(), atr_.length()); }
    std::span<const double> field_values() const { return out_; }

private:
    StarcBands(std::size_t sma_length, std::size_t atr_length, double k) : sma_(sma_length), atr_(atr_length), k_(k) {}

    SimpleAverage sma_;
    WilderAtr atr_;
    double k_;
    // NaN until the first update in which both stages yield.
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<StarcBands, IndicatorError> StarcBands::create(std::size_t sma_length, std::size_t atr_length, double k) {
    if (auto ok = check_period(sma_length); !ok) return unexpected(ok.error());
    // Each length is checked on its own. k is used as given, so with a negative k the field named
    // upper lies below lower.
    if (auto ok = check_period(atr_length); !ok) return unexpected(ok.error());
    return StarcBands(sma_length, atr_length, k);
}

std::optional<double> StarcBands::update(const Candle& c) {
    // Both stages are updated on every candle before the check, so neither one misses a candle
    // while the other is still warming up.
    const auto middle = sma_.update(c.close);
    const auto atr = atr_.update(c);
    if (!middle || !atr) return std::nullopt;
    // Example: middle 100, ATR 2.5 and k 2 give a width of 5 and bands of 105, 100 and 95.
    const double width = k_ * *atr;
    out_ = {*middle + width, *middle, *middle - width};
    return out_[0];
}

IndicatorRow starc_bands_row() {
    return make_row<StarcBands, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::F64>(
        "StarcBands", {6, 15, 2},
        "SMA of the close ± k·ATR (Wilder) over their own lengths")
        .with_params({window_param("SMA length", "s"),
                      window_param("ATR length", "a"),
                      number_param("multiplier", "k")})
        .with_warmup("max(s, a)");
}

}  // namespace plenko
