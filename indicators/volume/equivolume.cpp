// Equivolume: boxes whose height is the candle's range and whose width is
// its volume over the mean volume of the last n candles (0 when that mean is
// not above 0); yields the height.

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

class Equivolume {
public:
    static constexpr std::array<std::string_view, 2> field_names{"height", "width"};

    static Expected<Equivolume, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Equivolume(period);
    }

    std::optional<double> update(const Candle& c) {
        const auto width = width_.update(c.volume);
        if (!width) return std::nullopt;
        out_ = {c.high - c.low, *width};
        return out_[0];
    }
    std::size_t warmup_period() const { return width_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    explicit Equivolume(std::size_t n) : width_(n) {}

    RelativeVolume width_;
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow equivolume_row() {
    return make_row<Equivolume, InputKind::Candle, ParamKind::Usize>(
        "Equivolume", {20}, "box height high - low and width volume/(mean volume of n candles)")
        .with_params({window_param("period", "n")})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko
