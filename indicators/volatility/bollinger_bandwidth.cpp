// BollingerBandwidth: (upper − lower) / middle of the Bollinger bands (n, k),
// a ratio (not a percentage), 0 when the middle is 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/bollinger_bands.hpp"

namespace plenko {

// Reuses BollingerCore for the rolling mean and deviation and keeps no band state of its own. Each
// value is rebuilt from the current mean and deviation once the window is full.
class BollingerBandwidth {
public:
    static Expected<BollingerBandwidth, IndicatorError> create(std::size_t period, double k);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return core_.length(); }

private:
    BollingerBandwidth(std::size_t n, double k) : core_(n), k_(k) {}

    BollingerCore core_;
    double k_;
};

// Only the period is validated, and k is stored as given.
Expected<BollingerBandwidth, IndicatorError> BollingerBandwidth::create(std::size_t period, double k) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return BollingerBandwidth(period, k);
}

std::optional<double> BollingerBandwidth::update(double close) {
    if (!core_.update(close)) return std::nullopt;
    const double m = core_.mean();
    const double sd = core_.std_dev();
    // A zero mean yields 0 rather than a division by zero. A negative mean passes through and
    // gives a ratio of the opposite sign.
    if (m == 0.0) return 0.0;
    const double upper = m + k_ * sd;
    const double lower = m - k_ * sd;
    // This equals 2·k·sd/m. For example, m 50, sd 2 and k 2 give upper 54 and lower 46, so the
    // value is 8/50 = 0.16.
    return (upper - lower) / m;
}

IndicatorRow bollinger_bandwidth_row() {
    return make_row<BollingerBandwidth, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "BollingerBandwidth", {20, 2},
        "(upper - lower)/middle of the Bollinger bands, a ratio; 0 when the middle is 0")
        .with_params({window_param("period", "n"), number_param("multiplier", "k")})
        .with_warmup("n");
}

}  // namespace plenko
