// SmoothedHeikinAshi: open, high, low and close each smoothed by its own
// exponential average of length n (seeded with the plain mean of the first n
// values), then the Heikin-Ashi construction applied to the smoothed candle.
// Fields open, high, low, close from bar n; the value is the open.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/candlestick/cores/heikin_ashi_construction.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class SmoothedHeikinAshi {
public:
    static constexpr std::array<std::string_view, 4> field_names{"open", "high", "low", "close"};

    static Expected<SmoothedHeikinAshi, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return open_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    explicit SmoothedHeikinAshi(std::size_t n) : open_(n), high_(n), low_(n), close_(n) {}

    ExponentialAverage open_;
    ExponentialAverage high_;
    ExponentialAverage low_;
    ExponentialAverage close_;
    HeikinAshiConstruction construction_;
    std::array<double, 4> out_{NAN, NAN, NAN, NAN};
};

Expected<SmoothedHeikinAshi, IndicatorError> SmoothedHeikinAshi::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return SmoothedHeikinAshi(period);
}

std::optional<double> SmoothedHeikinAshi::update(const Candle& c) {
    // The four averages share their length, so they are seeded on the same
    // candle and yield together.
    const auto o = open_.update(c.open);
    const auto h = high_.update(c.high);
    const auto l = low_.update(c.low);
    const auto cl = close_.update(c.close);
    if (!o) return std::nullopt;
    out_ = construction_.next(*o, *h, *l, *cl);
    return out_[0];
}

IndicatorRow smoothed_heikin_ashi_row() {
    return make_row<SmoothedHeikinAshi, InputKind::Candle, ParamKind::Usize>(
        "SmoothedHeikinAshi", {10},
        "Heikin-Ashi candle of the candle whose open, high, low and close are each smoothed by an SMA-seeded "
        "EMA of length n")
        .with_params({window_param("length", "n")})
        .with_warmup("n");
}

}  // namespace plenko
