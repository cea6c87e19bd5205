// PercentB: (close − lower) / (upper − lower) of the Bollinger bands (n, k),
// 0.5 when the bands coincide.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/bollinger_bands.hpp"

namespace plenko {

class PercentB {
public:
    static Expected<PercentB, IndicatorError> create(std::size_t period, double k);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return core_.length(); }

private:
    PercentB(std::size_t n, double k) : core_(n), k_(k) {}

    // Supplies the rolling mean and standard deviation; the bands themselves are built here from
    // k_.
    BollingerCore core_;
    double k_;
};

Expected<PercentB, IndicatorError> PercentB::create(std::size_t period, double k) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // k is passed through unchecked.
    return PercentB(period, k);
}

std::optional<double> PercentB::update(double close) {
    // The result of core_.update is used only to tell whether the core is ready; the numbers come
    // from mean() and std_dev().
    if (!core_.update(close)) return std::nullopt;
    const double m = core_.mean();
    const double sd = core_.std_dev();
    const double upper = m + k_ * sd;
    const double lower = m - k_ * sd;
    // This is 2·k·sd, so it is 0 when the window is flat (sd = 0) or when k = 0.
    const double width = upper - lower;
    // Coinciding bands return the midpoint instead of dividing by 0.
    if (width == 0.0) return 0.5;
    // Example: mean 100, sd 2, k 2 give bands at 104 and 96. A close of 102 gives 6/8 = 0.75;
    // closes outside the bands fall below 0 or above 1.
    return (close - lower) / width;
}

IndicatorRow percent_b_row() {
    return make_row<PercentB, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "PercentB", {20, 2},
        "(close - lower)/(upper - lower) of the Bollinger bands; 0.5 when they coincide")
        .with_params({window_param("period", "n"), number_param("multiplier", "k")})
        .with_warmup("n");
}

}  // namespace plenko
