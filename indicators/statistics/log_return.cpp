// Logarithmic return over n bars, ln(x / x n bars earlier). Closes of 0 or
// below have no logarithm: they are skipped and leave the state untouched.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class LogReturn {
public:
    static Expected<LogReturn, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit LogReturn(std::size_t n);
    RingWindow<double> ring_;  // n + 1 closes: the newest and the one n bars before it
};

LogReturn::LogReturn(std::size_t n) : ring_(n + 1) {}

Expected<LogReturn, IndicatorError> LogReturn::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return LogReturn(period);
}

std::optional<double> LogReturn::update(double close) {
    if (!(close > 0.0)) return std::nullopt;
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    return std::log(close / ring_.oldest());
}

IndicatorRow log_return_row() {
    return make_row<LogReturn, InputKind::Close, ParamKind::Usize>(
        "LogReturn", {1},
        "ln(close / close n bars earlier); closes <= 0 are skipped")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
