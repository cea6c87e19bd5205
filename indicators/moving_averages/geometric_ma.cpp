// GeometricMa: geometric mean of the last n closes, exp of the mean of their
// logarithms. Only strictly positive closes are accepted; any other close is
// skipped without a trace. The running log sum is recomputed from the ring
// after every n accepted closes.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class GeometricMa {
public:
    static Expected<GeometricMa, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return logs_.length(); }

private:
    explicit GeometricMa(std::size_t n) : logs_(n) {}

    RingWindow<double> logs_;
    double sum_ = 0.0;
    std::size_t since_resum_ = 0;
};

Expected<GeometricMa, IndicatorError> GeometricMa::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return GeometricMa(period);
}

std::optional<double> GeometricMa::update(double close) {
    if (!(close > 0.0)) return std::nullopt;  // no logarithm: the bar is skipped
    const double l = std::log(close);
    if (auto oldest = logs_.push(l)) {
        sum_ = l + (sum_ - *oldest);
    } else {
        sum_ = l + sum_;
    }
    if (++since_resum_ >= logs_.length()) {
        double s = 0.0;
        logs_.for_each([&](double v) { s = s + v; });
        sum_ = s;
        since_resum_ = 0;
    }
    if (!logs_.full()) return std::nullopt;
    return std::exp(sum_ / static_cast<double>(logs_.length()));
}

IndicatorRow geometric_ma_row() {
    return make_row<GeometricMa, InputKind::Close, ParamKind::Usize>(
        "GeometricMa", {20},
        "geometric mean of the last n positive closes")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
