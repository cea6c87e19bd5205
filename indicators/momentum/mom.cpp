// Mom: momentum, the close minus the close n bars back.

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

class Mom {
public:
    // check_period is the only validation, and the constructor is private.
    static Expected<Mom, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Mom(period);
    }

    std::optional<double> update(double close) {
        // lagged_ gives nothing until it holds the close n bars back. maybe turns its optional
        // into a has/value pair.
        const Maybe old = maybe(lagged_.update(close));
        if (!old.has) return std::nullopt;
        // For example, a close of 104 with 100 ten bars earlier (n = 10) gives 4.
        return close - old.value;
    }
    // lag + 1 bars, so the first value is at bar 11 for n = 10. The add saturates instead of
    // wrapping.
    std::size_t warmup_period() const { return sat_add(lagged_.lag(), 1); }

private:
    explicit Mom(std::size_t n) : lagged_(n) {}
    LaggedClose lagged_;
};

IndicatorRow mom_row() {
    return make_row<Mom, InputKind::Close, ParamKind::Usize>("Mom", {10}, "x − (close n bars back)")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
