// FibProjection: over the three latest confirmed 5 % swings A, B, C (oldest
// first), the levels C + k·(B − A) for k = 0.618, 1, 1.618, 2.618.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/swing_tracker.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class FibProjection {
public:
    static constexpr std::array<std::string_view, 4> field_names{"level_618", "level_1000", "level_1618",
                                                                 "level_2618"};

    static Expected<FibProjection, IndicatorError> create() { return FibProjection(); }

    std::optional<double> update(const Candle& c) {
        // Levels are recomputed only on the update that confirms a pivot while three pivots are
        // held; between confirmations the previous projection stays.
        if (tracker_.update(c.high, c.low) && tracker_.size() == 3) {
            static constexpr std::array<double, 4> ratios{0.618, 1.0, 1.618, 2.618};
            // leg is the signed move A→B, projected from C. Example: A = 100, B = 120, C = 110
            // give leg = 20 and levels 122.36, 130, 142.36, 162.36.
            const double leg = tracker_[1].price - tracker_[0].price;
            const double from = tracker_[2].price;
            for (std::size_t k = 0; k < ratios.size(); ++k) out_[k] = from + ratios[k] * leg;
        }
        // Until three pivots exist there is no value; afterwards level_618 is returned on every
        // bar.
        if (tracker_.size() < 3) return std::nullopt;
        return out_[0];
    }
    std::size_t warmup_period() const { return 3; }
    std::span<const double> field_values() const { return out_; }

private:
    FibProjection() = default;

    SwingTracker<3> tracker_;
    // NaN until the first three pivots fill it.
    std::array<double, 4> out_{NAN, NAN, NAN, NAN};
};

IndicatorRow fib_projection_row() {
    return with_first_value(
        make_row<FibProjection, InputKind::Candle>(
            "FibProjection", {},
            "levels C + k·(B − A), k = 0.618 … 2.618, over the three latest 5 % swings A, B, C"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("3");
}

}  // namespace plenko
