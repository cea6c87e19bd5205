// FibTimeZones: f = bars since the latest confirmed 5 % swing; on_zone = 1
// when f is a term of 1, 2, 3, 5, 8, … (each the sum of the two before),
// else 0; bars_to_next = the first term of 2, 3, 5, 8, … above f, minus f.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/swing_tracker.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

namespace {

// Consecutive terms below_ ≤ f < above_ of 1, 2, 3, 5, 8, … for a distance
// f that grows by one per bar, so each bar advances at most one step; a new
// pivot restarts the walk. The sum is checked: should the next term not fit
// in 64 bits, the walk stops with above_ at the largest count.
class ZoneWalk {
public:
    void restart(std::uint64_t f) {
        below_ = 1;
        above_ = 2;
        while (above_ <= f && step()) {}
    }
    void advance_to(std::uint64_t f) {
        while (above_ <= f && step()) {}
    }
    bool on_zone(std::uint64_t f) const { return below_ == f; }
    std::uint64_t above() const { return above_; }

private:
    bool step() {
        const auto next = checked_add(below_, above_);
        if (!next) {
            below_ = above_;
            above_ = kMaxCount;
            return false;
        }
        below_ = above_;
        above_ = *next;
        return true;
    }

    std::uint64_t below_ = 1;
    std::uint64_t above_ = 2;
};

}  // namespace

class FibTimeZones {
public:
    static constexpr std::array<std::string_view, 2> field_names{"on_zone", "bars_to_next"};

    static Expected<FibTimeZones, IndicatorError> create() { return FibTimeZones(); }

    std::optional<double> update(const Candle& c) {
        const bool confirmed = tracker_.update(c.high, c.low);
        if (tracker_.size() < 1) return std::nullopt;
        // A pivot is confirmed only after its own bar, so f ≥ 1.
        const std::uint64_t f = tracker_.bars() - 1 - tracker_.newest().index;
        if (confirmed) {
            walk_.restart(f);
        } else {
            walk_.advance_to(f);
        }
        out_ = {walk_.on_zone(f) ? 1.0 : 0.0, static_cast<double>(walk_.above() - f)};
        return out_[0];
    }
    std::size_t warmup_period() const { return 2; }
    std::span<const double> field_values() const { return out_; }

private:
    FibTimeZones() = default;

    SwingTracker<2> tracker_;
    ZoneWalk walk_;
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow fib_time_zones_row() {
    return with_first_value(
        make_row<FibTimeZones, InputKind::Candle>(
            "FibTimeZones", {},
            "whether the bars since the latest 5 % swing are a Fibonacci number, and the bars to the next one"),
        FirstValue::NotBeforeWarmup)
        .with_warmup("2");
}

}  // namespace plenko
