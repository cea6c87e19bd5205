// HighLowIndex: simple average over n cross-sections of the record-high percent
// 100·NH/(NH + NL) (denominator 1 when NH + NL is 0).

#include <cstddef>
#include <optional>

#include "indicators/blocks/simple_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"

namespace plenko {

// Reduces each cross-section to breadth counts, turns them into a record-high percent through
// over_or_one, and averages the last n percents with SimpleAverage. That average's result is
// passed back unchanged, so warmup and emptiness follow SimpleAverage.
class HighLowIndex {
public:
    static Expected<HighLowIndex, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return HighLowIndex(period);
    }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        // Every cross-section feeds the average, with no filtering. For example, 3 new highs and 1
        // new low give 300/4 = 75.
        return average_.update(microstructure::over_or_one(100.0 * c.new_highs, c.new_highs + c.new_lows));
    }

    // The warmup is the average's length, n, so the row's "n" matches it.
    std::size_t warmup_period() const { return average_.length(); }

private:
    explicit HighLowIndex(std::size_t n) : average_(n) {}
    SimpleAverage average_;
};

IndicatorRow high_low_index_row() {
    return make_row<HighLowIndex, InputKind::CrossSection, ParamKind::Usize>(
               "HighLowIndex", {10}, "simple average over n cross-sections of 100·new highs/(new highs + new lows)")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
