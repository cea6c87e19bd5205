// CandleVolume: boxes whose body is close − open and whose width is
// its volume over the mean volume of the last n candles (0 when that mean is
// not above 0); yields the body.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volume/cores/relative_volume.hpp"

namespace plenko {

class CandleVolume {
public:
    static constexpr std::array<std::string_view, 2> field_names{"body", "width"};

    static Expected<CandleVolume, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return CandleVolume(period);
    }

    std::optional<double> update(const Candle& c) {
        const auto width = width_.update(c.volume);
        if (!width) return std::nullopt;
        out_ = {c.close - c.open, *width};
        return out_[0];
    }
    std::size_t warmup_period() const { return width_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    explicit CandleVolume(std::size_t n) : width_(n) {}

    RelativeVolume width_;
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow candle_volume_row() {
    return make_row<CandleVolume, InputKind::Candle, ParamKind::Usize>(
        "CandleVolume", {20}, "box body close - open and width volume/(mean volume of n candles)")
        .with_params({window_param("period", "n")})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko
