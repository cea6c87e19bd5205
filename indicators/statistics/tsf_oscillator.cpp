// Percentage distance of the close from the one-bar-ahead forecast, (close − Tsf)·100/close. A
// close of exactly 0 repeats the previous output.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/sliding_regression.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TsfOscillator {
public:
    static Expected<TsfOscillator, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return fit_.length(); }

private:
    explicit TsfOscillator(std::size_t n);
    SlidingRegression fit_;
    std::optional<double> last_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> TsfOscillator::update(double close) {
    fit_.push(close);
    if (!fit_.full()) return std::nullopt;
    // The percentage is undefined at a zero close: the previous output stands.
    if (close == 0.0) return last_;
    last_ = (close - fit_.value_at(static_cast<double>(fit_.length()))) * 100.0 / close;
    return last_;
}

TsfOscillator::TsfOscillator(std::size_t n) : fit_(n) {}

Expected<TsfOscillator, IndicatorError> TsfOscillator::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("TSF oscillator needs period >= 2"));
    return TsfOscillator(period);
}

IndicatorRow tsf_oscillator_row() {
    return make_row<TsfOscillator, InputKind::Close, ParamKind::Usize>(
        "TsfOscillator", {14},
        "(close - Tsf) * 100 / close; a zero close repeats the previous value")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
