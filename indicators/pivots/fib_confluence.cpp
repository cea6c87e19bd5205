// FibConfluence: the 0.382, 0.5 and 0.618 retracements of every consecutive
// pair among the latest six 5 % swings; the level with the most levels
// within 3 % of it (a later level wins ties) gives price = the mean of that
// cluster and strength = its size.

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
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
        // The levels and their clusters change only when a pivot is confirmed.
        if (tracker_.update(c.high, c.low) && tracker_.size() >= 2) {
            const std::span<const SwingPivot> p = tracker_.pivots();
            add_pair(p[p.size() - 2].price, p[p.size() - 1].price);
            if (tracker_.size() >= kNeeded) pick_cluster();
        }
        if (tracker_.size() < kNeeded) return std::nullopt;
        return out_[0];
    }
    std::size_t warmup_period() const { return 3; }
    std::span<const double> field_values() const { return out_; }

private:
    static constexpr std::size_t kCapacity = 6;
    static constexpr std::size_t kNeeded = 3;
    static constexpr std::size_t kMaxLevels = 3 * (kCapacity - 1);
    static constexpr double kTolerance = 0.03;

    FibConfluence() = default;

    // Appends the three retracements of the newest pair. The level list
    // always holds 3·(pivots − 1) levels, oldest pair first, so when the
    // tracker has dropped its oldest pivot the oldest pair's three levels
    // go too. near_[k] has bit e set when levels e and k are within the
    // tolerance of each other; the relation depends only on the two values,
    // so the bits of levels that stay are kept and only the new levels are
    // compared, each with every level.
    void add_pair(double older, double newer) {
        if (count_ == kMaxLevels) {
            for (std::size_t k = 0; k + 3 < count_; ++k) {
                levels_[k] = levels_[k + 3];
                near_[k] = static_cast<std::uint16_t>(near_[k + 3] >> 3);
            }
            count_ -= 3;
        }
        static constexpr std::array<double, 3> ratios{0.382, 0.5, 0.618};
        const double back = older - newer;
        for (const double r : ratios) {
            const double x = newer + r * back;
            const std::size_t at = count_;
            levels_[at] = x;
            // Bits are set without branches: which levels are near is data.
            unsigned row = static_cast<unsigned>(near_equal(x, x, kTolerance)) << at;
            for (std::size_t e = 0; e < at; ++e) {
                const unsigned near = near_equal(levels_[e], x, kTolerance) ? 1u : 0u;
                row |= near << e;
                near_[e] = static_cast<std::uint16_t>(near_[e] | (near << at));
            }
            near_[at] = static_cast<std::uint16_t>(row);
            count_ += 1;
        }
    }

    // The level with the largest cluster (a later level wins ties); the
    // cluster's levels are summed in list order.
    void pick_cluster() {
        std::size_t best = 0;
        int best_size = -1;
        for (std::size_t x = 0; x < count_; ++x) {
            const int size = std::popcount(near_[x]);
            const bool wins = size >= best_size;
            best = wins ? x : best;
            best_size = wins ? size : best_size;
        }
        // Adding +0.0 for the levels outside the cluster leaves the sum's
        // bits as they are (the sum starts at +0.0 and so is never −0.0).
        double sum = 0.0;
        for (std::size_t e = 0; e < count_; ++e) {
            sum = sum + (((near_[best] >> e) & 1u) != 0 ? levels_[e] : 0.0);
        }
        const double size = static_cast<double>(best_size);
        out_ = {sum / size, size};
    }

    SwingTracker<kCapacity> tracker_;
    std::array<double, kMaxLevels> levels_{};
    std::array<std::uint16_t, kMaxLevels> near_{};
    std::size_t count_ = 0;
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow fib_confluence_row() {
    return with_first_value(
        make_row<FibConfluence, InputKind::Candle>(
            "FibConfluence", {},
            "mean and size of the largest 3 % cluster of 0.382/0.5/0.618 retracements between the latest six 5 % "
            "swings"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("3");
}

}  // namespace plenko
