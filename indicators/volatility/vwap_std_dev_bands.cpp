// VwapStdDevBands, published definition: cumulative VWAP of the typical price ± k·its volume-weighted population deviation.
//
// VwapStdDevBands: middle = cumulative volume-weighted average of the typical
// price (high + low + close)/3 from the first candle; stddev = the
// volume-weighted population deviation of the typical price about it;
// upper/lower = middle ± k·stddev. Nothing is yielded while the cumulative
// volume is 0.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class VwapStdDevBands {
public:
    static constexpr std::array<std::string_view, 4> field_names{"upper", "middle", "lower", "stddev"};

    static Expected<VwapStdDevBands, IndicatorError> create(double k);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    explicit VwapStdDevBands(double k) : k_(k) {}

    double k_;
    double volume_ = 0.0;        // Σ v
    double price_volume_ = 0.0;  // Σ v·tp
    // Weighted running mean and Σ v·(tp − mean)² by West's update, which
    // stays accurate where Σ v·tp² − (Σ v·tp)²/Σ v would cancel.
    double mean_ = 0.0;
    double spread_ = 0.0;
    std::array<double, 4> out_{NAN, NAN, NAN, NAN};
};

Expected<VwapStdDevBands, IndicatorError> VwapStdDevBands::create(double k) { return VwapStdDevBands(k); }

std::optional<double> VwapStdDevBands::update(const Candle& c) {
    const double v = c.volume;
    if (v > 0.0) {
        const double tp = (c.high + c.low + c.close) / 3.0;
        volume_ = volume_ + v;
        price_volume_ = price_volume_ + v * tp;
        const double before = tp - mean_;
        mean_ = mean_ + (v / volume_) * before;
        spread_ = spread_ + v * before * (tp - mean_);
    }
    if (!(volume_ > 0.0)) return std::nullopt;
    const double middle = price_volume_ / volume_;
    const double variance = spread_ / volume_;
    const double sd = variance > 0.0 ? std::sqrt(variance) : 0.0;
    const double width = k_ * sd;
    out_ = {middle + width, middle, middle - width, sd};
    return out_[0];
}

IndicatorRow vwap_std_dev_bands_row() {
    return make_row<VwapStdDevBands, InputKind::Candle, ParamKind::F64>(
        "VwapStdDevBands", {2},
        "cumulative VWAP of the typical price ± k·its volume-weighted population sigma; nothing while the volume is 0")
        .with_params({number_param("multiplier", "k")})
        .with_warmup("1")
        .reads_volume();
}

}  // namespace plenko
