// Rocp: fractional change over n bars, (x − old)/old; exactly 0 when the old close is 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/rate_of_change.hpp"

namespace plenko {

class Rocp {
public:
    // check_period is the only validation; the constructor is private.
    static Expected<Rocp, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Rocp(period);
    }

    std::optional<double> update(double close) {
        // lagged_ gives nothing until it holds the close n bars back.
        const Maybe old = maybe(lagged_.update(close));
        if (!old.has) return std::nullopt;
        // This is tested before dividing, so a zero old close yields 0 rather than inf or NaN.
        if (old.value == 0.0) return 0.0;
        // For example, old 50 and x 55 give 0.1, a hundredth of what Roc returns for the same
        // bars.
        return (close - old.value) / old.value;
    }
    // The first value is at bar n + 1, the same as Roc.
    std::size_t warmup_period() const { return sat_add(lagged_.lag(), 1); }

private:
    explicit Rocp(std::size_t n) : lagged_(n) {}
    LaggedClose lagged_;
};

IndicatorRow rocp_row() {
    return make_row<Rocp, InputKind::Close, ParamKind::Usize>("Rocp", {10}, "fractional change over n bars: (x − old)/old; 0 when old is 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
