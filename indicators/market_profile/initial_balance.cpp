// InitialBalance: the high and low of the first n candles, following the
// running extremes until then and frozen afterwards.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/market_profile/cores/frozen_range.hpp"

namespace plenko {

// Each candle goes through FrozenRange before the fields are read, so a candle among the first n
// widens the balance on the very bar it arrives, and later candles only repeat the frozen pair.
class InitialBalance {
public:
    static constexpr std::array<std::string_view, 2> field_names{"high", "low"};

    static Expected<InitialBalance, IndicatorError> create(std::size_t length) {
        // A length of 0 would leave FrozenRange refusing every candle and reporting its initial
        // 0.0 high and low forever.
        if (length == 0) return unexpected(IndicatorError::zero_period());
        return InitialBalance(length);
    }

    std::optional<double> update(const Candle& candle) {
        range_.update(candle);
        // With n = 2 and highs 5, 7, 6, the high field reads 5, 7, 7.
        out_ = {range_.high(), range_.low()};
        return out_[0];
    }
    // One candle is enough because length is at least 1, so the first candle always sets both
    // extremes.
    std::size_t warmup_period() const { return 1; }
    std::span<const double> field_values() const { return out_; }

private:
    explicit InitialBalance(std::size_t length) : range_(length) {}

    FrozenRange range_;
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow initial_balance_row() {
    return make_row<InitialBalance, InputKind::Candle, ParamKind::Usize>(
        "InitialBalance", {5}, "high and low of the first n candles, frozen afterwards")
        .with_params({count_param("length", "n")})
        .with_warmup("1");
}

}  // namespace plenko
