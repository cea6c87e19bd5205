// Vortex: over the last n candles from the second on, plus = Σ|high − prev
// low| / ΣTR and minus = Σ|low − prev high| / ΣTR, both 0 when every true
// range in the window is 0.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/true_range.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/window_sum.hpp"

namespace plenko {

// Keeps three sliding sums fed in lockstep from the second candle on, each term pairing the
// current candle with the previous one; both ratios share the true-range sum as denominator.
class Vortex {
public:
    static constexpr std::array<std::string_view, 2> field_names{"plus", "minus"};

    static Expected<Vortex, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        // The first candle only records its high, low and close, since every term needs a previous
        // candle.
        if (!has_previous_) {
            remember(c);
            has_previous_ = true;
            return std::nullopt;
        }
        // These read the previous candle's values, so remember must run only after all three
        // pushes. Example: previous high 10 and low 8, current high 11 and low 9, give a plus term
        // of |11 − 8| = 3 and a minus term of |9 − 10| = 1.
        plus_.push(std::fabs(c.high - prev_low_));
        minus_.push(std::fabs(c.low - prev_high_));
        ranges_.push(true_range(c.high, c.low, prev_close_));
        remember(c);
        // All three windows get the same pushes and have the same length, so they fill together on
        // candle n + 1.
        if (!ranges_.full()) return std::nullopt;
        // The count of non-zero ranges, not the carried float sum, decides
        // a range-less window.
        if (ranges_.nonzero() == 0) {
            out_ = {0.0, 0.0};
        } else {
            // Non-zero here, as at least one range in the window is not 0.
            const double tr = ranges_.sum();
            out_ = {plus_.sum() / tr, minus_.sum() / tr};
        }
        // plus is the primary value; both ratios are read through field_values.
        return out_[0];
    }
    // One candle more than the window, because the first candle only seeds the previous values.
    std::size_t warmup_period() const { return sat_add(ranges_.length(), 1); }
    std::span<const double> field_values() const { return out_; }

private:
    explicit Vortex(std::size_t n) : plus_(n), minus_(n), ranges_(n) {}

    void remember(const Candle& c) {
        prev_high_ = c.high;
        prev_low_ = c.low;
        prev_close_ = c.close;
    }

    WindowSum plus_;
    WindowSum minus_;
    WindowSum ranges_;
    bool has_previous_ = false;
    double prev_high_ = 0.0;
    double prev_low_ = 0.0;
    double prev_close_ = 0.0;
    // Stays NaN until the first full window.
    std::array<double, 2> out_{NAN, NAN};
};

Expected<Vortex, IndicatorError> Vortex::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Vortex(period);
}

IndicatorRow vortex_row() {
    return make_row<Vortex, InputKind::Candle, ParamKind::Usize>(
        "Vortex", {14},
        "Σ|high − prev low| / ΣTR and Σ|low − prev high| / ΣTR over the last n candles, 0 when ΣTR is 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
