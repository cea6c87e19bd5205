// Omega ratio of the last n returns about a threshold T: the sum of gains above T over the sum
// of shortfalls below it; 1 when both are 0, +∞ without shortfalls.

#include <cstddef>
#include <limits>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// The threshold is fixed at creation, and every full window is summed again from scratch, O(n) per
// bar.
class OmegaRatio {
public:
    static Expected<OmegaRatio, IndicatorError> create(std::size_t period, double threshold);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit OmegaRatio(std::size_t n, double threshold);
    RingWindow<double> ring_;
    double threshold_;
};

OmegaRatio::OmegaRatio(std::size_t n, double threshold) : ring_(n), threshold_(threshold) {}

Expected<OmegaRatio, IndicatorError> OmegaRatio::create(std::size_t period, double threshold) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return OmegaRatio(period, threshold);
}

std::optional<double> OmegaRatio::update(double close) {
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    double gains = 0.0;
    double losses = 0.0;
    ring_.for_each([&](double x) {
        const double d = x - threshold_;
        // A return exactly at T falls on the gains side but adds 0, so it changes neither sum.
        if (d >= 0.0) gains = gains + d;
        else losses = losses + -d;
    });
    // E.g. returns 0.02, −0.01, 0.03, −0.02 with T = 0 give gains 0.05 and losses 0.03, a ratio of
    // about 1.667.
    if (losses != 0.0) return gains / losses;
    // With no shortfall, a window where nothing exceeds T either, such as all returns equal to T,
    // is taken as 1; otherwise the gains over a zero loss are reported as +∞.
    return gains == 0.0 ? 1.0 : std::numeric_limits<double>::infinity();
}

IndicatorRow omega_ratio_row() {
    return make_row<OmegaRatio, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "OmegaRatio", {20, 0.0},
        "gains over losses about T of the last n returns")
        .with_params({window_param("period", "n"), number_param("threshold", "T")})
        .with_warmup("n");
}

}  // namespace plenko
