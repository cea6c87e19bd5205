// FibRetracement: between the two latest confirmed 5 % swings, older p0 and
// newer p1, the levels p1 + k·(p0 − p1) for k = 0, 0.236, 0.382, 0.5, 0.618,
// 0.786, 1.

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

class FibRetracement {
public:
    // Takes the shared field list so the seven names follow the same order as the seven values
    // retracement_levels fills.
    static constexpr std::array<std::string_view, 7> field_names = kRetracementFields;

    static Expected<FibRetracement, IndicatorError> create() { return FibRetracement(); }

    std::optional<double> update(const Candle& c) {
        // The levels change only when a pivot is confirmed.
        if (tracker_.update(c.high, c.low) && tracker_.size() == 2) {
            // The older pivot's price comes first and the newer one's second; swapping them would
            // mirror every level about the swing.
            out_ = retracement_levels(tracker_[0].price, tracker_[1].price);
        }
        if (tracker_.size() < 2) return std::nullopt;
        // Returns the first of the seven stored values on every bar once two pivots exist, even on
        // bars without a new pivot.
        return out_[0];
    }
    std::size_t warmup_period() const { return 2; }
    std::span<const double> field_values() const { return out_; }

private:
    FibRetracement() = default;

    SwingTracker<2> tracker_;
    // NaN until the first pair of pivots fills it.
    std::array<double, 7> out_{NAN, NAN, NAN, NAN, NAN, NAN, NAN};
};

IndicatorRow fib_retracement_row() {
    return with_first_value(
        make_row<FibRetracement, InputKind::Candle>(
            "FibRetracement", {},
            "levels p1 + k·(p0 − p1), k = 0 … 1, between the two latest 5 % swings (p1 the newer)"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("2");
}

}  // namespace plenko
