// Pmo: price momentum oscillator, the one-bar percent change 100·(x/prev − 1) smoothed with factor 2/a, times
// 10, smoothed again with factor 2/b; each smoothing starts from its first input. First value at bar 2.
//
// Both smoothings update as fma(alpha, x, beta·value) with beta = 1 − alpha;
// a previous close of 0 gives a change of 0.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/periods.hpp"

namespace plenko {

class Pmo {
public:
    static Expected<Pmo, IndicatorError> create(std::size_t first, std::size_t second) {
        if (auto ok = check_periods({first, second}); !ok) return unexpected(ok.error());
        if (first < 2 || second < 2) {
            return unexpected(IndicatorError::invalid_period("PMO smoothing periods must be >= 2"));
        }
        return Pmo(first, second);
    }

    std::optional<double> update(double close) {
        if (!has_previous_) {
            previous_ = close;
            has_previous_ = true;
            return std::nullopt;
        }
        const double roc = previous_ == 0.0 ? 0.0 : 100.0 * (close / previous_ - 1.0);
        previous_ = close;
        if (!started_) {
            first_value_ = roc;
            second_value_ = 10.0 * first_value_;
            started_ = true;
            return second_value_;
        }
        first_value_ = std::fma(first_alpha_, roc, first_beta_ * first_value_);
        second_value_ = std::fma(second_alpha_, 10.0 * first_value_, second_beta_ * second_value_);
        return second_value_;
    }
    std::size_t warmup_period() const { return 2; }

private:
    Pmo(std::size_t a, std::size_t b)
        : first_alpha_(2.0 / static_cast<double>(a)),
          first_beta_(1.0 - first_alpha_),
          second_alpha_(2.0 / static_cast<double>(b)),
          second_beta_(1.0 - second_alpha_) {}

    double first_alpha_;
    double first_beta_;
    double second_alpha_;
    double second_beta_;
    double previous_ = 0.0;
    bool has_previous_ = false;
    double first_value_ = 0.0;
    double second_value_ = 0.0;
    bool started_ = false;
};

IndicatorRow pmo_row() {
    return make_row<Pmo, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "Pmo", {35, 20}, "price momentum oscillator: one-bar % change smoothed by 2/a, times 10, smoothed by 2/b")
        .with_params({window_param("first smoothing", "a").at_least(2),
                      window_param("second smoothing", "b").at_least(2)})
        .with_warmup("2");
}

}  // namespace plenko
