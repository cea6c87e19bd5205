// Mean drawdown fraction of the last n levels from their running peak (counted while the peak is
// above 0).

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/statistics/cores/drawdown_walks.hpp"

namespace plenko {

// PainIndex stores only the raw window of levels, and each full update recomputes the whole mean
// from it, so no running sum carries over from bar to bar.
class PainIndex {
public:
    static Expected<PainIndex, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit PainIndex(std::size_t n);
    RingWindow<double> ring_;
};

PainIndex::PainIndex(std::size_t n) : ring_(n) {}

Expected<PainIndex, IndicatorError> PainIndex::create(std::size_t period) {
    // Any error from check_period is returned unchanged, and construction happens only when it
    // passes.
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return PainIndex(period);
}

// Example with n = 3 and window {100, 80, 90}: the peak stays 100, the fractions are 0, 0.2 and
// 0.1, the total is 0.3 and the result is 0.1.
std::optional<double> PainIndex::update(double close) {
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    double total = 0.0;
    drawdown::level_walk(ring_, [&](double x, double peak) {
        // A value whose running peak is 0 or below adds nothing to the total, yet it still counts
        // in the divisor on the return line.
        if (peak > 0.0) total = total + (peak - x) / peak;
    });
    // The divisor is the full window length, so a window whose peak never rises above 0 gives 0.
    return total / static_cast<double>(ring_.length());
}

IndicatorRow pain_index_row() {
    return make_row<PainIndex, InputKind::Close, ParamKind::Usize>(
        "PainIndex", {20},
        "mean drawdown fraction of the last n levels from their running peak")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
