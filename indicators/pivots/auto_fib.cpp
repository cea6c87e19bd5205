// AutoFib: the retracement levels p1 + k·(p0 − p1), k = 0 … 1, of the
// consecutive pair with the largest move among the latest six 5 % swings (a
// later pair wins ties).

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
#include "indicators/pivots/cores/retracement_levels.hpp"

namespace plenko {

class AutoFib {
public:
    static constexpr std::array<std::string_view, 7> field_names = kRetracementFields;

    static Expected<AutoFib, IndicatorError> create() { return AutoFib(); }

    std::optional<double> update(const Candle& c) {
        // Levels are recomputed only when the tracker's update reports true and at least two
        // pivots exist; otherwise out_ keeps the last levels.
        if (tracker_.update(c.high, c.low) && tracker_.size() >= 2) {
            const std::span<const SwingPivot> p = tracker_.pivots();
            std::size_t best = 0;
            // Starts the search from the first consecutive pair, pivots 0 and 1.
            double best_move = std::fabs(p[0].price - p[1].price);
            for (std::size_t j = 1; j + 1 < p.size(); ++j) {
                const double move = std::fabs(p[j].price - p[j + 1].price);
                // Example: moves 10, 12, 12 pick the pair starting at index 2, because ≥ lets the
                // later of two equal moves replace the earlier one.
                if (move >= best_move) {  // a later pair wins ties
                    best = j;
                    best_move = move;
                }
            }
            // p[best] is passed as p0 and p[best + 1] as p1, so level_0 is p[best + 1]'s price and
            // level_1000 is p[best]'s price.
            out_ = retracement_levels(p[best].price, p[best + 1].price);
        }
        // No value is reported until the tracker holds two pivots; after that, each bar returns
        // level_0.
        if (tracker_.size() < 2) return std::nullopt;
        return out_[0];
    }
    // The warmup of 2 refers to swings, not bars; the row marks the first value as not before
    // warmup.
    std::size_t warmup_period() const { return 2; }
    std::span<const double> field_values() const { return out_; }

private:
    AutoFib() = default;

    SwingTracker<6> tracker_;
    std::array<double, 7> out_{NAN, NAN, NAN, NAN, NAN, NAN, NAN};
};

IndicatorRow auto_fib_row() {
    return with_first_value(
        make_row<AutoFib, InputKind::Candle>(
            "AutoFib", {},
            "retracement levels of the largest move between consecutive swings among the latest six 5 % swings"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("2");
}

}  // namespace plenko
