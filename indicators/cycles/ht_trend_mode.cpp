// HtTrendMode: 1 in a trend, 0 in a cycle, from bar 50. From the first
// smoothed price (bar 4) on, each bar: the instantaneous trend it = mean of
// the last K closes (K of the DC phase), trendline = (4·it + 3·it1 + 2·it2 +
// it3)/10; trend starts at 1; a crossing of lead = sin(phase + 45°) and
// sine = sin(phase) (not tested on that first bar) resets the days-in-trend
// counter and gives 0; the counter grows by 1 and below 0.5·SP gives 0; a
// phase advance d with 241.2/SP < d < 540/SP gives 0; a smoothed price at
// least 1.5 % off a non-zero trendline gives 1 again.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/hilbert_cycle.hpp"

namespace plenko {

class HtTrendMode {
public:
    static HtTrendMode create() { return HtTrendMode(); }

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return 50; }

private:
    double trend_of_bar();
    double mean_of_last_closes(std::size_t k) const;

    HilbertCycle engine_{true};
    RecentValues<50> closes_;
    // The bookkeeping, from bar 4 on.
    bool started_ = false;
    double it1_ = 0.0;
    double it2_ = 0.0;
    double it3_ = 0.0;
    double sine_ = 0.0;
    double lead_ = 0.0;
    double phase_ = 0.0;
    double days_in_trend_ = 0.0;
};

double HtTrendMode::mean_of_last_closes(std::size_t k) const {
    const double* newest = closes_.newest();
    double sum = 0.0;
    for (const double* c = newest - (k - 1); c <= newest; ++c) sum = sum + *c;  // oldest first
    return sum / static_cast<double>(k);
}

double HtTrendMode::trend_of_bar() {
    const double sp = engine_.smooth_period();
    const double phase = engine_.dc_phase();
    const double it = mean_of_last_closes(engine_.dc_length());
    const double trendline = (4.0 * it + 3.0 * it1_ + 2.0 * it2_ + it3_) / 10.0;
    const double sine = std::sin(phase / kDegreesPerRadian);
    const double lead = std::sin((phase + 45.0) / kDegreesPerRadian);

    double trend = 1.0;
    if (started_) {
        const bool crossed = (lead < sine && lead_ >= sine_) || (lead > sine && lead_ <= sine_);
        if (crossed) {
            days_in_trend_ = 0.0;
            trend = 0.0;
        }
    }
    days_in_trend_ = days_in_trend_ + 1.0;
    if (days_in_trend_ < 0.5 * sp) trend = 0.0;
    const double advance = phase - phase_;
    if (sp != 0.0 && 241.2 / sp < advance && advance < 540.0 / sp) trend = 0.0;
    if (trendline != 0.0 && std::fabs((engine_.smooth() - trendline) / trendline) >= 0.015) trend = 1.0;

    it3_ = it2_;
    it2_ = it1_;
    it1_ = it;
    sine_ = sine;
    lead_ = lead;
    phase_ = phase;
    started_ = true;
    return trend;
}

std::optional<double> HtTrendMode::update(double close) {
    engine_.update(close);
    closes_.push(close);
    if (!engine_.has_smooth()) return std::nullopt;
    const double trend = trend_of_bar();
    if (engine_.bars() < 50) return std::nullopt;
    return trend;
}

IndicatorRow ht_trend_mode_row() {
    return make_row<HtTrendMode, InputKind::Close>("HtTrendMode", {},
                                                   "1 while the Hilbert cycle engine sees a trend, 0 in a cycle")
        .with_warmup("50");
}

}  // namespace plenko
