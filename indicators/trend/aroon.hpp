#pragma once
// Aroon: over the last n + 1 candles, the positions (0 = oldest … n =
// newest) of the highest high and of the lowest low, the most recent
// occurrence winning ties; up = (100·position(high))/n and down =
// (100·position(low))/n. Reused by AroonOscillator.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/window_extremes_scan.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/trend/cores/sliding_extreme.hpp"

namespace plenko {

class Aroon {
public:
    static constexpr std::array<std::string_view, 2> field_names{"up", "down"};

    static Expected<Aroon, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        window_.push(c.high, c.low);
        if (!window_.full()) return std::nullopt;
        out_ = {line(window_.max_age()), line(window_.min_age())};
        return out_[0];
    }
    std::size_t warmup_period() const { return window_.length(); }
    std::span<const double> field_values() const { return out_; }

    // The batch loop of Aroon and AroonOscillator over a run: the run's
    // first n candles through step(j) (the member's update), then, for
    // windows short enough to scan, the lines of every later window found in
    // stretches of the run's own candles and handed to at(j, up, down); the
    // window then carries on from the run's last candles pushed again from a
    // block start. Longer windows or short runs: step(j) for every candle.
    template <class Step, class At>
    void run(const CandleRun& bars, std::size_t count, Step step, At at) {
        const std::size_t w = window_.length();  // n + 1
        if (w > kMostScannedWindow || count < 2 * w) {
            warm_up(
                count, [] { return false; }, step);
            return;
        }
        const std::size_t i = warm_up(
            w - 1, [] { return false; }, step);
        const std::uint64_t run_start = window_.pushed() - i;  // pushes before the run's first candle
        constexpr std::size_t kStretch = 256;
        double max_at[kMostScannedWindow - 1 + kStretch];
        double min_at[kMostScannedWindow - 1 + kStretch];
        for (std::size_t from = i; from < count; from += kStretch) {
            const std::size_t size = std::min(kStretch, count - from);
            const std::size_t first = from + 1 - w;
            scanned_window_extreme_positions(bars.high + first, bars.low + first, w, w - 1, w - 1 + size, max_at,
                                             min_at);
            for (std::size_t j = 0; j < size; ++j) at(from + j, line_at(max_at[w - 1 + j]), line_at(min_at[w - 1 + j]));
        }
        // The window's blocks from the start of the one before the last.
        const std::uint64_t end = run_start + count;
        const std::uint64_t from = end - end % w - w;
        window_.restart_block(from);
        for (std::uint64_t g = from; g < end; ++g) window_.push(bars.high[g - run_start], bars.low[g - run_start]);
        out_ = {line(window_.max_age()), line(window_.min_age())};
    }
    void update_run(const CandleRun& bars, std::size_t count, const RunOutput& out) {
        double* const value = out.value;
        std::uint8_t* const has = out.has;
        double* const up_out = out.fields[0];
        double* const down_out = out.fields[1];
        run(
            bars, count,
            [&](std::size_t j) {
                const std::optional<double> r = update(Candle{0, 0.0, bars.high[j], bars.low[j], 0.0, 0.0});
                write_result(value, has, j, r);
                up_out[j] = r ? out_[0] : NAN;
                down_out[j] = r ? out_[1] : NAN;
            },
            [&](std::size_t j, double up, double down) {
                value[j] = up_out[j] = up;
                down_out[j] = down;
                has[j] = 1;
            });
    }

private:
    explicit Aroon(std::size_t n) : window_(n + 1), nf_(static_cast<double>(n)) {}

    // The position counted from the oldest of the n + 1 candles is n − age.
    double line(std::size_t age) const { return 100.0 * (nf_ - static_cast<double>(age)) / nf_; }
    // The same from the position p = n − age itself (nf − age is p exactly:
    // small whole numbers).
    double line_at(double position) const { return 100.0 * position / nf_; }

    SlidingBounds window_;  // highest high and lowest low of n + 1 candles
    double nf_;
    std::array<double, 2> out_{NAN, NAN};
};

}  // namespace plenko
