// FibConfluence: the 0.382, 0.5 and 0.618 retracements of every consecutive
// pair among the latest six 5 % swings; the level with the most levels
// within 3 % of it (a later level wins ties) gives price = the mean of that
// cluster and strength = its size.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/near_equal.hpp"
#include "indicators/blocks/swing_tracker.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class FibConfluence {
public:
    static constexpr std::array<std::string_view, 2> field_names{"price", "strength"};

    static Expected<FibConfluence, IndicatorError> create() { return FibConfluence(); }

    std::optional<double> update(const Candle& c) {
        // The clusters change only when a pivot is confirmed.
        if (tracker_.update(c.high, c.low) && tracker_.size() >= kNeeded) recluster();
        if (tracker_.size() < kNeeded) return std::nullopt;
        return out_[0];
    }
    std::size_t warmup_period() const { return 3; }
    std::span<const double> field_values() const { return out_; }

private:
    static constexpr std::size_t kCapacity = 6;
    static constexpr std::size_t kNeeded = 3;
    static constexpr double kTolerance = 0.03;

    FibConfluence() = default;

    void recluster() {
        static constexpr std::array<double, 3> ratios{0.382, 0.5, 0.618};
        std::array<double, 3 * (kCapacity - 1)> levels{};
        std::size_t count = 0;
        const std::span<const SwingPivot> p = tracker_.pivots();
        for (std::size_t j = 0; j + 1 < p.size(); ++j) {
            const double newer = p[j + 1].price;
            const double back = p[j].price - newer;
            for (const double r : ratios) levels[count++] = newer + r * back;
        }
        std::size_t best = 0;
        std::size_t best_size = 0;
        for (std::size_t x = 0; x < count; ++x) {
            std::size_t size = 0;
            for (std::size_t e = 0; e < count; ++e) {
                if (near_equal(levels[e], levels[x], kTolerance)) size += 1;
            }
            if (size >= best_size) {  // a later level wins ties
                best = x;
                best_size = size;
            }
        }
        double sum = 0.0;
        for (std::size_t e = 0; e < count; ++e) {
            if (near_equal(levels[e], levels[best], kTolerance)) sum = sum + levels[e];
        }
        const double size = static_cast<double>(best_size);
        out_ = {sum / size, size};
    }

    SwingTracker<kCapacity> tracker_;
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow fib_confluence_row() {
    return with_first_value(
        make_row<FibConfluence, InputKind::Candle>(
            "FibConfluence", {},
            "mean and size of the largest 3 % cluster of 0.382/0.5/0.618 retracements between the latest six 5 % "
            "swings"),
        FirstValue::NotBeforeWarmup);
}

}  // namespace plenko
