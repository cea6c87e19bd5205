// Percentile rank of the newest close among the last n: (count below + half the count equal,
// itself included)/n × 100.

#include <algorithm>
#include <cstddef>
#include <optional>

#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class RollingPercentileRank {
public:
    static Expected<RollingPercentileRank, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit RollingPercentileRank(std::size_t n);
    SortedWindow window_;
};

RollingPercentileRank::RollingPercentileRank(std::size_t n) : window_(n) {}

Expected<RollingPercentileRank, IndicatorError> RollingPercentileRank::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return RollingPercentileRank(period);
}

std::optional<double> RollingPercentileRank::update(double close) {
    window_.update(close);
    if (!window_.full()) return std::nullopt;
    // Ranks compare numerically (−0.0 equals +0.0); the total order of the
    // sorted window refines the numeric one, so bisection still applies.
    const auto s = window_.sorted();
    const auto first = std::lower_bound(s.begin(), s.end(), close);
    const auto past = std::upper_bound(first, s.end(), close);
    const double below = static_cast<double>(first - s.begin());
    const double equal = static_cast<double>(past - first);
    return (below + 0.5 * equal) / static_cast<double>(s.size()) * 100.0;
}

IndicatorRow rolling_percentile_rank_row() {
    return make_row<RollingPercentileRank, InputKind::Close, ParamKind::Usize>(
        "RollingPercentileRank", {20},
        "percentile rank of the close among the last n, ties counted half")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
