// GoldenPocket: the band between the 0.618 and 0.65 retracements of the two
// latest 5 % swings, p1 + r·(p0 − p1): low, its midpoint, high.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/swing_tracker.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class GoldenPocket {
public:
    static constexpr std::array<std::string_view, 3> field_names{"low", "mid", "high"};

    static Expected<GoldenPocket, IndicatorError> create() { return GoldenPocket(); }

    std::optional<double> update(const Candle& c) {
        if (tracker_.update(c.high, c.low) && tracker_.size() == 2) {
            const double p1 = tracker_[1].price;
            // back is signed from the newer pivot toward the older one, so its sign follows the
            // swing's direction.
            const double back = tracker_[0].price - p1;
            const double a = p1 + 0.618 * back;
            const double b = p1 + 0.65 * back;
            // a and b swap order with the swing's direction, so they are sorted. Example: p0 =
            // 100, p1 = 120 give back = −20, a = 107.64, b = 107; low = 107, high = 107.64 and mid
            // = 107.32.
            const double low = min_keeping_numbers(a, b);
            const double high = max_keeping_numbers(a, b);
            out_ = {low, safe_midpoint(low, high), high};
        }
        if (tracker_.size() < 2) return std::nullopt;
        // Returns the band's low on every bar once two pivots exist; the band changes only when a
        // new pivot is confirmed.
        return out_[0];
    }
    std::size_t warmup_period() const { return 2; }
    std::span<const double> field_values() const { return out_; }

private:
    GoldenPocket() = default;

    SwingTracker<2> tracker_;
    // NaN until the first pair of pivots fills it.
    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow golden_pocket_row() {
    return with_first_value(
        make_row<GoldenPocket, InputKind::Candle>(
            "GoldenPocket", {},
            "band between the 0.618 and 0.65 retracements of the two latest 5 % swings, with its midpoint"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("2");
}

}  // namespace plenko
