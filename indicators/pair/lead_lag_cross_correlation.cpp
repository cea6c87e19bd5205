// LeadLagCrossCorrelation: the strongest correlation between the middle w closes of the last
// w + 2L bars and the references shifted by k = 0, −1, +1, … −L, +L bars; a later lag replaces
// the best only with a strictly larger magnitude.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"
#include "indicators/pair/cores/two_pass_moments.hpp"

namespace plenko {

class LeadLagCrossCorrelation {
public:
    static constexpr std::array<std::string_view, 1> field_names{"correlation"};

    // The window must be at least 2 and the lag at least 1. The row below leaves the lag check to
    // this point.
    static Expected<LeadLagCrossCorrelation, IndicatorError> create(std::size_t window, std::size_t max_lag) {
        if (auto ok = pair::at_least(window, 2, "lead-lag cross-correlation needs window >= 2"); !ok) {
            return unexpected(ok.error());
        }
        if (auto ok = pair::at_least(max_lag, 1, "lead-lag cross-correlation needs max_lag >= 1"); !ok) {
            return unexpected(ok.error());
        }
        return LeadLagCrossCorrelation(window, max_lag);
    }

    std::optional<double> update(double close, double reference) {
        closes_.push(close);
        references_.push(reference);
        // Both rings are pushed on every pair and have the same length. So when the closes are
        // full, the references are full too.
        if (!closes_.full()) return std::nullopt;
        const std::size_t span = closes_.length();
        // span is fixed at w + 2L, so the buffers are resized only on the first full bar.
        if (x_.size() != span) {
            x_.resize(span);
            y_.resize(span);
            dx_.resize(w_);
        }
        // The rings are copied oldest first into contiguous arrays, so each lag is just a pointer
        // offset.
        for (std::size_t i = 0; i < span; ++i) {
            x_[i] = closes_[i];
            y_[i] = references_[i];
        }
        // The closes' deviations are the same for every lag.
        const double* xs = x_.data() + lags_;
        const double mx = pair::sequence_mean(w_, [&](std::size_t i) { return xs[i]; });
        for (std::size_t i = 0; i < w_; ++i) dx_[i] = xs[i] - mx;

        // A start of L is k = 0. A start of L − lag (k = −lag) uses earlier references, and L +
        // lag uses later ones.
        double best = correlation_at(lags_);  // k = 0
        for (std::size_t lag = 1; lag <= lags_; ++lag) {
            // For each lag, −lag is tried before +lag. Because only a strictly larger magnitude
            // wins, a tie keeps k = 0 or the earlier candidate.
            for (const double r : {correlation_at(lags_ - lag), correlation_at(lags_ + lag)}) {
                // Magnitudes are compared but the sign of the winner is kept. A NaN correlation
                // never wins this comparison.
                if (std::fabs(r) > std::fabs(best)) best = r;
            }
        }
        out_[0] = best;
        return best;
    }

    // The first value arrives after w + 2L pairs.
    std::size_t warmup_period() const { return closes_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    LeadLagCrossCorrelation(std::size_t w, std::size_t lags)
        : w_(w), lags_(lags), closes_(w + 2 * lags), references_(w + 2 * lags) {}

    // corr(k) with the references starting at position `start` = L + k.
    double correlation_at(std::size_t start) const {
        // start lies in [0, 2L], so the w references read from it stay inside the span.
        const double* ys = y_.data() + start;
        const double my = pair::sequence_mean(w_, [&](std::size_t i) { return ys[i]; });
        double sxx = 0.0;
        double syy = 0.0;
        double sxy = 0.0;
        for (std::size_t i = 0; i < w_; ++i) {
            const double da = dx_[i];
            const double db = ys[i] - my;
            sxx = sxx + da * da;
            syy = syy + db * db;
            sxy = sxy + da * db;
        }
        // Dividing by w gives population moments. The factor is the same in every term of the
        // correlation.
        const double c = static_cast<double>(w_);
        return pair::TwoPassMoments{sxx / c, syy / c, sxy / c}.correlation();
    }

    std::size_t w_;
    std::size_t lags_;
    RingWindow<double> closes_;
    RingWindow<double> references_;
    std::vector<double> x_;  // the rings oldest first, filled once full
    std::vector<double> y_;
    std::vector<double> dx_;
    std::array<double, 1> out_{NAN};
};

IndicatorRow lead_lag_cross_correlation_row() {
    // The defaults are w = 20 and L = 5.
    return make_row<LeadLagCrossCorrelation, InputKind::Pair, ParamKind::Usize, ParamKind::Usize>(
               "LeadLagCrossCorrelation", {20, 5},
               "strongest correlation of w closes with the references shifted by up to L bars either way")
        .with_params({window_param("window", "w").at_least(2), window_param("max lag", "L")})
        .with_warmup("w + 2L");
}

}  // namespace plenko
