// Time series forecast: the least-squares line through the last n closes extended one bar ahead,
// a + b·n.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/sliding_regression.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Tsf {
public:
    static Expected<Tsf, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return fit_.length(); }

private:
    explicit Tsf(std::size_t n);
    SlidingRegression fit_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> Tsf::update(double close) {
    fit_.push(close);
    if (!fit_.full()) return std::nullopt;
    return fit_.value_at(static_cast<double>(fit_.length()));
}

Tsf::Tsf(std::size_t n) : fit_(n) {}

Expected<Tsf, IndicatorError> Tsf::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("time series forecast needs period >= 2"));
    return Tsf(period);
}

IndicatorRow tsf_row() {
    return make_row<Tsf, InputKind::Close, ParamKind::Usize>(
        "Tsf", {14},
        "least-squares line through the last n closes, extended one bar ahead")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
