// MidPoint: midpoint of the highest and lowest close of the last n.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/blocks/window_midpoints.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class MidPoint {
public:
    static Expected<MidPoint, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    void update_run(const double* close, std::size_t count, const RunOutput& out);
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

// The first windows of a run reach back into the ring: its newest n − 1
// closes are joined to the run's first ones and scanned with them. The
// windows within the run are scanned in vector lanes (window_midpoints),
// and the ring is written back at the end of the run.
void MidPoint::update_run(const double* close, std::size_t count, const RunOutput& out) {
    double* const value = out.value;
    std::uint8_t* const has = out.has;
    const auto step = [&](std::size_t k) { write_result(value, has, k, update(close[k])); };
    std::size_t i = warm_up(
        count, [&] { return window_.full(); }, step);
    if (i == count) return;
    const std::size_t n = window_.length();
    const std::size_t from = i;
    const std::size_t joined =
        joined_window_midpoints(n, close + i, close + i, count - i, value + i, [&](double* highs, double* lows) {
            for (std::size_t k = 1; k < n; ++k) highs[k - 1] = lows[k - 1] = window_[k];
        });
    i += joined;
    // Should the joining fail, the same windows one close at a time.
    for (; i < count && i - from + 1 < n; ++i) step(i);
    const std::size_t unpushed = joined != 0 ? from : i;
    if (i < count) window_midpoints(close, close, n, i, count, value + i);
    for (std::size_t k = from; k < count; ++k) has[k] = 1;
    window_.push_last(close + unpushed, count - unpushed);
}

IndicatorRow mid_point_row() {
    return make_row<MidPoint, InputKind::Close, ParamKind::Usize>(
               "MidPoint", {14}, "midpoint of the highest and lowest close of the last n")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
