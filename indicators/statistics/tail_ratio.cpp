// Right tail over left tail of the last n returns, Q(0.95)/|Q(0.05)|; 0 when Q(0.05) is 0.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/sorted_quantiles.hpp"
#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Holds the last n returns in a SortedWindow and, once it is full, reads the 5% and 95% quantiles
// from its sorted view through quantile_of_sorted. Only create builds one; periods below 2 are
// rejected along with whatever check_period rejects.
class TailRatio {
public:
    static Expected<TailRatio, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit TailRatio(std::size_t n);
    SortedWindow window_;
};

TailRatio::TailRatio(std::size_t n) : window_(n) {}

Expected<TailRatio, IndicatorError> TailRatio::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (period < 2) return unexpected(IndicatorError::invalid_period("tail ratio needs period >= 2"));
    return TailRatio(period);
}

std::optional<double> TailRatio::update(double close) {
    window_.update(close);
    if (!window_.full()) return std::nullopt;
    // The sorted view is fetched once per bar and serves both quantiles.
    const auto s = window_.sorted();
    const double left = quantile_of_sorted(s, 0.05);
    if (left == 0.0) return 0.0;
    // Only the left tail's magnitude is taken, so a negative right tail gives a negative ratio.
    // For example, Q(0.95) = −0.01 with Q(0.05) = −0.04 yields −0.25.
    return quantile_of_sorted(s, 0.95) / std::fabs(left);
}

IndicatorRow tail_ratio_row() {
    return make_row<TailRatio, InputKind::Close, ParamKind::Usize>(
        "TailRatio", {20},
        "Q(0.95) / |Q(0.05)| of the last n returns")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
