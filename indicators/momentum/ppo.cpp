// Ppo: percentage price oscillator, 100·(EMA_fast − EMA_slow)/EMA_slow of the closes; 0 when EMA_slow is 0.

#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/percentage_price.hpp"

namespace plenko {

class Ppo {
public:
    static Expected<Ppo, IndicatorError> create(std::size_t fast, std::size_t slow) {
        // check_ppo_periods covers both the period checks and the rule that fast is below slow.
        if (auto ok = check_ppo_periods(fast, slow); !ok) return unexpected(ok.error());
        return Ppo(fast, slow);
    }

    // PercentagePrice does all the work, including the 0 returned when the slow average is 0.
    std::optional<double> update(double close) { return ppo_.update(close); }
    // The first value is at bar slow, which is 26 for the defaults 12, 26.
    std::size_t warmup_period() const { return ppo_.slow_length(); }

private:
    Ppo(std::size_t fast, std::size_t slow) : ppo_(fast, slow) {}
    // Holds both exponential averages; this class only forwards to it.
    PercentagePrice ppo_;
};

IndicatorRow ppo_row() {
    // The parameter rules and the warmup "slow" mirror the checks and warmup_period above.
    return make_row<Ppo, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "Ppo", {12, 26}, "percentage price oscillator: 100·(EMA(fast) − EMA(slow))/EMA(slow); 0 when EMA(slow) is 0")
        .with_params({window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period")})
        .with_warmup("slow");
}

}  // namespace plenko
