// TimeBasedStop: the k-th valid candle yields min(k/n, 1), the share of the
// holding time of n bars used so far.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class TimeBasedStop {
public:
    static Expected<TimeBasedStop, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle&) {
        if (bars_ < n_) ++bars_;  // saturates: from bar n on the value stays 1
        return static_cast<double>(bars_) / static_cast<double>(n_);
    }
    std::size_t warmup_period() const { return 1; }

private:
    explicit TimeBasedStop(std::size_t n) : n_(n) {}

    std::size_t n_;
    std::size_t bars_ = 0;
};

Expected<TimeBasedStop, IndicatorError> TimeBasedStop::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return TimeBasedStop(period);
}

IndicatorRow time_based_stop_row() {
    return make_row<TimeBasedStop, InputKind::Candle, ParamKind::Usize>(
        "TimeBasedStop", {20},
        "min(k/n, 1) on the k-th valid candle: the share of the holding time used")
        .with_params({window_param("period", "n")})
        .with_warmup("1");
}

}  // namespace plenko
