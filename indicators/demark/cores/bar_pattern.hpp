#pragma once
// A one-bar DeMark signal: +1, −1 or 0 on every candle from the first one
// that has the earlier candles its rule reads. The rule provides
//   static constexpr std::size_t kBars;   // candles read, the current one included (2 or 3)
//   static double signal(const Candle& now, const Candle& previous, const Candle& before_previous);
// (before_previous is meaningful only when kBars is 3).

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"

namespace plenko {

template <class Rule>
class BarPattern {
public:
    static_assert(Rule::kBars == 2 || Rule::kBars == 3);

    static Expected<BarPattern, IndicatorError> create() { return BarPattern{}; }

    std::optional<double> update(const Candle& c) {
        std::optional<double> out;
        if (seen_ + 1 >= Rule::kBars) {
            out = Rule::signal(c, previous_, before_previous_);
        } else {
            ++seen_;
        }
        before_previous_ = previous_;
        previous_ = c;
        return out;
    }
    std::size_t warmup_period() const { return Rule::kBars; }

private:
    Candle previous_{};
    Candle before_previous_{};
    std::size_t seen_ = 0;  // candles held, up to kBars − 1
};

}  // namespace plenko
