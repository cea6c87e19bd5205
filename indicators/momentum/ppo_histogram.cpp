// PpoHistogram: the percentage price oscillator minus its exponential signal average, ppo − EMA_signal(ppo).

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/percentage_price.hpp"

namespace plenko {

class PpoHistogram {
public:
    static Expected<PpoHistogram, IndicatorError> create(std::size_t fast, std::size_t slow, std::size_t signal) {
        // The fast and slow periods go through the same check as Ppo, and signal only needs a
        // valid period.
        if (auto ok = check_ppo_periods(fast, slow); !ok) return unexpected(ok.error());
        if (auto ok = check_period(signal); !ok) return unexpected(ok.error());
        return PpoHistogram(fast, slow, signal);
    }

    std::optional<double> update(double close) {
        // No ppo value means no input for the signal average, so its count starts with the first
        // ppo.
        const Maybe ppo = maybe(ppo_.update(close));
        if (!ppo.has) return std::nullopt;
        // The signal average sees only ppo values, so it fills signal bars after ppo's first
        // value.
        const Maybe signal = maybe(signal_.update(ppo.value));
        if (!signal.has) return std::nullopt;
        // For example, a ppo of 1.5 with a signal of 1.2 gives 0.3.
        return ppo.value - signal.value;
    }
    // The signal average's first input is the ppo at bar slow, and it needs signal such values, so
    // the first value is at bar slow + signal − 1. That is 34 for the defaults 12, 26, 9.
    std::size_t warmup_period() const { return sat_sub(sat_add(ppo_.slow_length(), signal_.length()), 1); }

private:
    PpoHistogram(std::size_t fast, std::size_t slow, std::size_t signal) : ppo_(fast, slow), signal_(signal) {}
    PercentagePrice ppo_;
    ExponentialAverage signal_;
};

IndicatorRow ppo_histogram_row() {
    // This row has the same defaults and warmup text as MacdHistogram, but the fast/slow check
    // comes from check_ppo_periods.
    return make_row<PpoHistogram, InputKind::Close, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
        "PpoHistogram", {12, 26, 9}, "PPO(fast, slow) minus its EMA(signal)")
        .with_params({window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period"),
                      window_param("signal period", "signal")})
        .with_warmup("slow + signal − 1");
}

}  // namespace plenko
