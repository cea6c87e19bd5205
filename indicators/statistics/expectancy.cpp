// Expectancy of the last n returns: the mean return over the average loss magnitude; 0 without
// losses. Sums are kept by arrival and eviction.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Expectancy {
public:
    static Expected<Expectancy, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit Expectancy(std::size_t n);
    void add(double x, double sign);
    RingWindow<double> ring_;
    double sum_ = 0.0;
    double loss_sum_ = 0.0;  // magnitude of the negative values
    std::size_t losses_ = 0;
};

Expectancy::Expectancy(std::size_t n) : ring_(n) {}

Expected<Expectancy, IndicatorError> Expectancy::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Expectancy(period);
}

// sign = +1 admits x, −1 evicts it. The loss sum is set to exactly 0 when
// its last contributor leaves, so no rounding residue survives it.
void Expectancy::add(double x, double sign) {
    sum_ = sum_ + sign * x;
    if (x < 0.0) {
        loss_sum_ = loss_sum_ + sign * -x;
        losses_ = sign > 0.0 ? losses_ + 1 : losses_ - 1;
        if (losses_ == 0) loss_sum_ = 0.0;
    }
}

std::optional<double> Expectancy::update(double close) {
    if (auto gone = ring_.push(close)) add(*gone, -1.0);
    add(close, 1.0);
    if (!ring_.full()) return std::nullopt;
    if (losses_ == 0) return 0.0;
    return (sum_ / static_cast<double>(ring_.length())) / (loss_sum_ / static_cast<double>(losses_));
}

IndicatorRow expectancy_row() {
    return make_row<Expectancy, InputKind::Close, ParamKind::Usize>(
        "Expectancy", {20},
        "mean return over average loss magnitude of the last n returns")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
