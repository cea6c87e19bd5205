// MassIndex (Dorsey): e1 = exponential average of high − low over e (seeded
// with the plain mean of its first values), e2 = the same average of e1; the
// value is the sum of e1/e2 over the last s bars. A bar whose e2 is 0 (a run
// of flat candles) counts with a ratio of 1.

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class MassIndex {
public:
    static Expected<MassIndex, IndicatorError> create(std::size_t ema_length, std::size_t sum_length);

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const {
        return sat_sub(sat_add(ratios_.length(), sat_mul(2, single_.length())), 2);
    }

private:
    MassIndex(std::size_t e, std::size_t s) : single_(e), double_(e), ratios_(s) {}

    ExponentialAverage single_;
    ExponentialAverage double_;
    SimpleAverage ratios_;  // used for its ring and running sum
};

Expected<MassIndex, IndicatorError> MassIndex::create(std::size_t ema_length, std::size_t sum_length) {
    if (auto ok = check_period(ema_length); !ok) return unexpected(ok.error());
    if (auto ok = check_period(sum_length); !ok) return unexpected(ok.error());
    return MassIndex(ema_length, sum_length);
}

std::optional<double> MassIndex::update(const Candle& c) {
    const auto e1 = single_.update(c.high - c.low);
    if (!e1) return std::nullopt;
    const auto e2 = double_.update(*e1);
    if (!e2) return std::nullopt;
    ratios_.update(*e2 == 0.0 ? 1.0 : *e1 / *e2);
    if (!ratios_.full()) return std::nullopt;
    return ratios_.sum();
}

IndicatorRow mass_index_row() {
    return make_row<MassIndex, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "MassIndex", {9, 25},
        "sum over s bars of EMA(e) of high - low over EMA(e) of that; a ratio of 1 where the second is 0")
        .with_params({window_param("EMA length", "e"), window_param("sum length", "s")})
        .with_warmup("s + 2e − 2");
}

}  // namespace plenko
