// RoofingFilter: a one-pole high-pass of period hp followed by a super
// smoother of period lp; a bar whose high-pass value is not finite yields
// nothing and leaves both stages as they were.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/roofing.hpp"

namespace plenko {

class RoofingFilter {
public:
    static Expected<RoofingFilter, IndicatorError> create(std::size_t lp_period, std::size_t hp_period);

    std::optional<double> update(double close) { return roofing_.update(close); }
    std::size_t warmup_period() const { return 1; }

private:
    RoofingFilter(std::size_t lp, std::size_t hp) : roofing_(static_cast<double>(lp), static_cast<double>(hp)) {}

    Roofing roofing_;
};

Expected<RoofingFilter, IndicatorError> RoofingFilter::create(std::size_t lp_period, std::size_t hp_period) {
    if (lp_period == 0 || hp_period == 0) return unexpected(IndicatorError::zero_period());
    if (lp_period >= hp_period) {
        return unexpected(IndicatorError::invalid_period("lp_period must be strictly less than hp_period"));
    }
    if (lp_period > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    return RoofingFilter(lp_period, hp_period);
}

IndicatorRow roofing_filter_row() {
    return make_row<RoofingFilter, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "RoofingFilter", {10, 48}, "one-pole high-pass of period hp, then super smoother of period lp")
        .with_params({window_param("low-pass period").with_rule("below high-pass period"),
                      count_param("high-pass period").at_least(2).with_rule("above low-pass period")})
        .with_warmup("1");
}

}  // namespace plenko
