// Roc: percent change over n bars, 100·(x − old)/old; exactly 0 when the old close is 0.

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

class Roc {
public:
    // check_period is the only validation; the constructor is private.
    static Expected<Roc, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Roc(period);
    }

    std::optional<double> update(double close) {
        const Maybe old = maybe(lagged_.update(close));
        if (!old.has) return std::nullopt;
        // percent_change gives 100·(x − old)/old. For example, old 50 and x 55 give 10.
        return percent_change(close, old.value);
    }
    // The first value is at bar n + 1, which is 11 for the default 10. The add saturates.
    std::size_t warmup_period() const { return sat_add(lagged_.lag(), 1); }

private:
    explicit Roc(std::size_t n) : lagged_(n) {}
    LaggedClose lagged_;
};

IndicatorRow roc_row() {
    // The default period is 10, and the warmup text matches warmup_period.
    return make_row<Roc, InputKind::Close, ParamKind::Usize>("Roc", {10}, "percent change over n bars: 100·(x − old)/old; 0 when old is 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
