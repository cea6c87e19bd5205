// BipowerVariation: (π/2)·Σ |r_t|·|r_{t−1}| over the n − 1 adjacent pairs of
// the last n log returns. Closes that are not above 0 are skipped.

#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>

#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volatility/cores/log_returns.hpp"

namespace plenko {

// Derives the value from LogReturns and keeps the last absolute return so it can form one product
// per new return. The last n − 1 products sit in the ring of a SimpleAverage, and only its running
// sum is read.
class BipowerVariation {
public:
    static Expected<BipowerVariation, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    // Warm-up n + 1 closes: the first accepted close only seeds the return feed, and the second
    // gives a return with no partner. After that, n − 1 more returns fill the product ring.
    std::size_t warmup_period() const { return sat_add(products_.length(), 2); }

private:
    explicit BipowerVariation(std::size_t n) : products_(n - 1) {}

    LogReturns feed_;
    bool has_return_ = false;
    double previous_abs_ = 0.0;
    SimpleAverage products_;  // the last n − 1 products, for the ring and running sum
};

Expected<BipowerVariation, IndicatorError> BipowerVariation::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // check_period runs first, so its error wins for any period it rejects. Period 1 passes it but
    // is refused here, because n − 1 products need at least one slot.
    if (period < 2) return unexpected(IndicatorError::invalid_period("bipower variation period must be >= 2"));
    return BipowerVariation(period);
}

std::optional<double> BipowerVariation::update(double close) {
    const auto r = feed_.update(close);
    if (!r) return std::nullopt;
    const double a = std::fabs(*r);
    // The current return becomes the partner of the next one before the pairing test, so the very
    // first return is stored even though it yields nothing.
    const bool paired = has_return_;
    const double before = previous_abs_;
    has_return_ = true;
    previous_abs_ = a;
    if (!paired) return std::nullopt;
    products_.update(a * before);
    if (!products_.full()) return std::nullopt;
    const double sum = products_.sum();
    // The sum is clamped at 0 before scaling. Example with n = 3 and returns 0.01, −0.02, 0.03:
    // the products 0.0002 and 0.0006 sum to 0.0008, which times π/2 gives about 0.00126.
    return std::numbers::pi / 2.0 * (sum > 0.0 ? sum : 0.0);
}

IndicatorRow bipower_variation_row() {
    return make_row<BipowerVariation, InputKind::Close, ParamKind::Usize>(
        "BipowerVariation", {20},
        "(pi/2)·sum |r_t|·|r_t-1| over the n - 1 adjacent pairs of the last n log returns")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n + 1");
}

}  // namespace plenko
