// EmpiricalModeDecomposition: the trend component of a band-pass of period P
// and bandwidth 0.1: the mean of the last 2P band-pass values (summed oldest
// first), once 2P values and 50 peak/valley records are held. The last local
// peak and valley of the band-pass (0 until one is recognised, each one bar
// late) are recorded every bar. The fraction is validated and does not
// change the value.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/band_pass.hpp"
#include "indicators/cycles/cores/hilbert_cycle.hpp"

namespace plenko {

class EmpiricalModeDecomposition {
public:
    static Expected<EmpiricalModeDecomposition, IndicatorError> create(std::size_t period, double fraction);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return sat_mul(2, period_) > 50 ? sat_mul(2, period_) : 50; }

private:
    explicit EmpiricalModeDecomposition(std::size_t period)
        : period_(period), band_pass_(static_cast<double>(period), 0.1), values_(sat_mul(2, period)) {}

    std::size_t period_;
    BandPass band_pass_;
    RingWindow<double> values_;  // the last 2P band-pass values
    double bp1_ = 0.0;
    double bp2_ = 0.0;
    std::size_t seen_ = 0;  // band-pass values, counts up to 2
    double peak_ = 0.0;
    double valley_ = 0.0;
    RecentValues<50> peaks_;
    RecentValues<50> valleys_;
};

Expected<EmpiricalModeDecomposition, IndicatorError> EmpiricalModeDecomposition::create(std::size_t period,
                                                                                        double fraction) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (!(fraction > 0.0 && fraction <= 1.0)) {
        return unexpected(IndicatorError::invalid_period("fraction must be in (0, 1]"));
    }
    return EmpiricalModeDecomposition(period);
}

std::optional<double> EmpiricalModeDecomposition::update(double close) {
    const double bp = band_pass_.update(close);
    values_.push(bp);
    // bp1 is a peak (valley) when above (below) both neighbours.
    if (seen_ >= 2) {
        if (bp1_ > bp2_ && bp1_ > bp) peak_ = bp1_;
        if (bp1_ < bp2_ && bp1_ < bp) valley_ = bp1_;
    } else {
        ++seen_;
    }
    bp2_ = bp1_;
    bp1_ = bp;
    peaks_.push(peak_);
    valleys_.push(valley_);
    if (!values_.full() || !peaks_.full()) return std::nullopt;
    double sum = 0.0;
    values_.for_each([&](double v) { sum = sum + v; });
    return sum / static_cast<double>(values_.size());
}

IndicatorRow empirical_mode_decomposition_row() {
    return make_row<EmpiricalModeDecomposition, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "EmpiricalModeDecomposition", {20, 0.5},
        "trend component: mean of the last 2P values of a band-pass of period P and bandwidth 0.1")
        .with_params({window_param("period", "P"), number_param("fraction", "fraction").above(0).at_most(1)})
        .with_warmup("max(2P, 50)");
}

}  // namespace plenko
