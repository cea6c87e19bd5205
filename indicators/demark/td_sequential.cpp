// TdSequential: the DeMark setup and sequential countdown together; yields
// the signed setup count, with the fields `setup` (the same), `countdown`
// (+buy, −sell, 0 without a direction) and `direction` (+1 buy, −1 sell, 0).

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
#include "indicators/demark/cores/countdown.hpp"

namespace plenko {

class TdSequential {
public:
    static constexpr std::array<std::string_view, 3> field_names{"setup", "countdown", "direction"};

    // Lookbacks and lengths take any positive count (a huge lookback never fills).
    static Expected<TdSequential, IndicatorError> create(std::size_t a, std::size_t setup_length, std::size_t b,
                                                         std::size_t countdown_length) {
        if (a == 0 || setup_length == 0 || b == 0 || countdown_length == 0) {
            return unexpected(IndicatorError::zero_period());
        }
        return TdSequential(a, setup_length, b, countdown_length);
    }

    std::optional<double> update(const Candle& c) {
        if (!core_.update(c)) return std::nullopt;
        out_ = {core_.setup().signed_count(), core_.countdown(), core_.direction()};
        return out_[0];
    }
    std::size_t warmup_period() const { return core_.warmup_period(); }
    std::span<const double> field_values() const { return out_; }

private:
    TdSequential(std::size_t a, std::size_t l, std::size_t b, std::size_t m) : core_(a, l, b, m) {}

    CountdownCore<SequentialRule> core_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow td_sequential_row() {
    return make_row<TdSequential, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize,
                    ParamKind::Usize>(
        "TdSequential", {4, 9, 2, 13},
        "DeMark sequential: signed setup count, with the countdown and the direction as fields")
        .with_params({count_param("setup lookback", "a"),
                      count_param("setup length", "L"),
                      count_param("countdown lookback", "b"),
                      count_param("countdown length", "M")})
        .with_warmup("max(a, b) + 1");
}

}  // namespace plenko
