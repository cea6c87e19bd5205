// NewHighsNewLows: entries at a new high minus entries at a new low.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"

namespace plenko {

class NewHighsNewLows {
public:
    static NewHighsNewLows create() { return {}; }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        return c.new_highs - c.new_lows;
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow new_highs_new_lows_row() {
    return make_row<NewHighsNewLows, InputKind::CrossSection>("NewHighsNewLows", {}, "new highs − new lows")
        .with_warmup("1");
}

}  // namespace plenko
