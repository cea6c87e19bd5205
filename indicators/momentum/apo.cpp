// Apo: absolute price oscillator, EMA_fast − EMA_slow of the closes, from the bar on which the slow average is ready.

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"

namespace plenko {

class Apo {
public:
    static Expected<Apo, IndicatorError> create(std::size_t fast, std::size_t slow) {
        if (auto ok = check_periods({fast, slow}); !ok) return unexpected(ok.error());
        // Equal or reversed periods are refused, so slow is always the longer average and alone
        // sets the warmup.
        if (fast >= slow) return unexpected(IndicatorError::invalid_period("APO fast period must be strictly less than slow"));
        return Apo(fast, slow);
    }

    std::optional<double> update(double close) {
        // Both averages are fed every close, even before either is ready, so they always share the
        // same history.
        const Maybe f = maybe(fast_.update(close));
        const Maybe s = maybe(slow_.update(close));
        // With fast < slow this in practice waits for the slow EMA, matching the warmup of
        // slow_.length() reported below.
        if (!f.has || !s.has) return std::nullopt;
        return f.value - s.value;
    }
    std::size_t warmup_period() const { return slow_.length(); }

private:
    Apo(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}
    ExponentialAverage fast_;
    ExponentialAverage slow_;
};

IndicatorRow apo_row() {
    return make_row<Apo, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "Apo", {12, 26}, "absolute price oscillator: EMA(fast) − EMA(slow) of the closes")
        .with_params({window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period")})
        .with_warmup("slow");
}

}  // namespace plenko
