// MidPoint: midpoint of the highest and lowest close of the last n.

#include <cstddef>
#include <optional>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class MidPoint {
public:
    static Expected<MidPoint, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit MidPoint(std::size_t n) : window_(n) {}
    RingWindow<double> window_;
};

Expected<MidPoint, IndicatorError> MidPoint::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return MidPoint(period);
}

std::optional<double> MidPoint::update(double close) {
    window_.push(close);
    if (!window_.full()) return std::nullopt;
    double high = window_.oldest();
    double low = high;
    window_.for_each([&](double x) {
        if (x > high) high = x;
        if (x < low) low = x;
    });
    return safe_midpoint(high, low);
}

IndicatorRow mid_point_row() {
    return make_row<MidPoint, InputKind::Close, ParamKind::Usize>(
        "MidPoint", {14},
        "midpoint of the highest and lowest close of the last n")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
