// AdaptiveLaguerreFilter: d = |x − previous filter value| enters a ring of n;
// while its highest HH exceeds its lowest LL, (d − LL)/(HH − LL) enters a
// buffer of the last 5 and α becomes their median (α = 1 at start). The
// Laguerre stages run with γ = 1 − α and the filter is
// (L0 + 2L1 + 2L2 + L3)/6; it is reported once the ring holds n values. The
// first close sets every stage to it, with d = 0.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_extremes.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/laguerre_stages.hpp"

namespace plenko {

namespace {

// The last 5 normalised differences and their median.
class LastFiveMedian {
public:
    void push(double x) {
        values_[next_] = x;
        next_ = next_ + 1 == values_.size() ? 0 : next_ + 1;
        if (count_ < values_.size()) ++count_;
    }

    double median() const {
        // Insertion sort of at most 5 values (they lie in [0, 1], no NaN).
        std::array<double, 5> sorted{};
        for (std::size_t i = 0; i < count_; ++i) {
            std::size_t j = i;
            for (; j > 0 && sorted[j - 1] > values_[i]; --j) sorted[j] = sorted[j - 1];
            sorted[j] = values_[i];
        }
        if (count_ % 2 == 1) return sorted[count_ / 2];
        return safe_midpoint(sorted[count_ / 2 - 1], sorted[count_ / 2]);
    }

private:
    std::array<double, 5> values_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

}  // namespace

class AdaptiveLaguerreFilter {
public:
    static Expected<AdaptiveLaguerreFilter, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return differences_.length(); }

private:
    explicit AdaptiveLaguerreFilter(std::size_t period) : differences_(period) {}

    RingWindow<double> differences_;
    LastFiveMedian ratios_;
    LaguerreStages stages_;
    double alpha_ = 1.0;
    double filter_ = 0.0;
};

Expected<AdaptiveLaguerreFilter, IndicatorError> AdaptiveLaguerreFilter::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return AdaptiveLaguerreFilter(period);
}

std::optional<double> AdaptiveLaguerreFilter::update(double close) {
    const bool first = !stages_.started();
    const double d = first ? 0.0 : std::fabs(close - filter_);
    differences_.push(d);
    const double hh = window_max(differences_);
    const double ll = window_min(differences_);
    if (hh > ll) {
        ratios_.push((d - ll) / (hh - ll));
        alpha_ = ratios_.median();
    }
    if (first) {
        stages_.start(close);
    } else {
        const double gamma = 1.0 - alpha_;
        stages_.advance(close, gamma);
    }
    filter_ = (stages_.l0() + 2.0 * stages_.l1() + 2.0 * stages_.l2() + stages_.l3()) / 6.0;
    if (!differences_.full()) return std::nullopt;
    return filter_;
}

IndicatorRow adaptive_laguerre_filter_row() {
    return make_row<AdaptiveLaguerreFilter, InputKind::Close, ParamKind::Usize>(
        "AdaptiveLaguerreFilter", {20},
        "Laguerre filter whose damping follows the median normalised error over n bars")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
