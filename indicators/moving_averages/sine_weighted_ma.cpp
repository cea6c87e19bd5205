// SineWeightedMa: mean of the last n closes weighted by the positive half of
// a sine wave, w_i = sin((i + 1)·π / (n + 1)), i = 0 the oldest close.

#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <vector>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class SineWeightedMa {
public:
    static Expected<SineWeightedMa, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit SineWeightedMa(std::size_t n) : window_(n) {}
    void build_weights();

    RingWindow<double> window_;
    // Built when the window first fills (a long period allocates nothing
    // up front); weight_sum_ is their sum in index order.
    std::vector<double> weights_;
    double weight_sum_ = 0.0;
};

Expected<SineWeightedMa, IndicatorError> SineWeightedMa::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return SineWeightedMa(period);
}

void SineWeightedMa::build_weights() {
    const std::size_t n = window_.length();
    const double n_plus_1 = static_cast<double>(n) + 1.0;
    weights_.reserve(n);
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double w = std::sin(static_cast<double>(i + 1) * std::numbers::pi / n_plus_1);
        weights_.push_back(w);
        total = total + w;
    }
    weight_sum_ = total;
}

std::optional<double> SineWeightedMa::update(double close) {
    window_.push(close);
    if (!window_.full()) return std::nullopt;
    if (weights_.empty()) build_weights();
    double sum = 0.0;
    std::size_t i = 0;
    window_.for_each([&](double x) { sum = sum + weights_[i++] * x; });
    return sum / weight_sum_;
}

IndicatorRow sine_weighted_ma_row() {
    return make_row<SineWeightedMa, InputKind::Close, ParamKind::Usize>(
        "SineWeightedMa", {14},
        "mean of the last n closes weighted by sin((i+1)·π/(n+1))")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
