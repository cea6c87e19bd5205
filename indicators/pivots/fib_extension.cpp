// FibExtension: beyond the two latest confirmed 5 % swings, older p0 and
// newer p1, the levels p0 + k·(p1 − p0) for k = 1.272, 1.414, 1.618, 2,
// 2.618.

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

class FibExtension {
public:
    static constexpr std::array<std::string_view, 5> field_names{"level_1272", "level_1414", "level_1618",
                                                                 "level_2000", "level_2618"};

    static Expected<FibExtension, IndicatorError> create() { return FibExtension(); }

    std::optional<double> update(const Candle& c) {
        // Levels are rewritten only on the update that confirms a pivot while two pivots are held;
        // on every other bar out_ keeps the last computed set.
        if (tracker_.update(c.high, c.low) && tracker_.size() == 2) {
            static constexpr std::array<double, 5> ratios{1.272, 1.414, 1.618, 2.0, 2.618};
            const double p0 = tracker_[0].price;
            // move is signed, so every level lies past p1 in the swing's own direction. Example:
            // p0 = 100 and p1 = 110 give move = 10, level_1272 = 112.72 and level_2618 = 126.18.
            const double move = tracker_[1].price - p0;
            for (std::size_t k = 0; k < ratios.size(); ++k) out_[k] = p0 + ratios[k] * move;
        }
        // With fewer than two pivots there is no value; afterwards the stored level_1272 is
        // returned on every bar.
        if (tracker_.size() < 2) return std::nullopt;
        return out_[0];
    }
    std::size_t warmup_period() const { return 2; }
    std::span<const double> field_values() const { return out_; }

private:
    FibExtension() = default;

    SwingTracker<2> tracker_;
    // NaN until the first pair of pivots fills it.
    std::array<double, 5> out_{NAN, NAN, NAN, NAN, NAN};
};

IndicatorRow fib_extension_row() {
    return with_first_value(
        make_row<FibExtension, InputKind::Candle>(
            "FibExtension", {},
            "levels p0 + k·(p1 − p0), k = 1.272 … 2.618, beyond the two latest 5 % swings (p1 the newer)"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("2");
}

}  // namespace plenko
