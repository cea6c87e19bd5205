// CyberneticCycle: with α = 2/(P + 1) and smooth = (x + 2x1 + 2x2 + x3)/6
// (x itself until three earlier closes exist), from the third close
// cycle = (1 − α/2)²·(smooth − 2·smooth1 + smooth2) + 2(1 − α)·cycle1
// − (1 − α)²·cycle2; on the first two closes (x − 2x1 + x2)/4 with a missing
// close replaced by x.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class CyberneticCycle {
public:
    static Expected<CyberneticCycle, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return 1; }

private:
    explicit CyberneticCycle(std::size_t period);

    double k_diff_;  // (1 − α/2)²
    double k_1_;     // 2(1 − α)
    double k_2_;     // (1 − α)²
    double x1_ = 0.0;
    double x2_ = 0.0;
    double x3_ = 0.0;
    double smooth1_ = 0.0;
    double smooth2_ = 0.0;
    double cycle1_ = 0.0;
    double cycle2_ = 0.0;
    std::size_t closes_ = 0;  // earlier closes, counts up to 3
};

CyberneticCycle::CyberneticCycle(std::size_t period) {
    const double alpha = 2.0 / (static_cast<double>(period) + 1.0);
    const double half = 1.0 - alpha / 2.0;
    const double keep = 1.0 - alpha;
    k_diff_ = half * half;
    k_1_ = 2.0 * keep;
    k_2_ = keep * keep;
}

Expected<CyberneticCycle, IndicatorError> CyberneticCycle::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return CyberneticCycle(period);
}

std::optional<double> CyberneticCycle::update(double x) {
    const double smooth = closes_ >= 3 ? (x + 2.0 * x1_ + 2.0 * x2_ + x3_) / 6.0 : x;
    double cycle;
    if (closes_ >= 2) {
        cycle = k_diff_ * (smooth - 2.0 * smooth1_ + smooth2_) + k_1_ * cycle1_ - k_2_ * cycle2_;
    } else {
        const double x1 = closes_ >= 1 ? x1_ : x;
        cycle = (x - 2.0 * x1 + x) / 4.0;  // x2 is missing on both bars
    }
    if (closes_ < 3) ++closes_;
    x3_ = x2_;
    x2_ = x1_;
    x1_ = x;
    smooth2_ = smooth1_;
    smooth1_ = smooth;
    cycle2_ = cycle1_;
    cycle1_ = cycle;
    return cycle;
}

IndicatorRow cybernetic_cycle_row() {
    return make_row<CyberneticCycle, InputKind::Close, ParamKind::Usize>(
        "CyberneticCycle", {10}, "Ehlers cyber cycle of a 4-bar smoothed close, alpha = 2/(P + 1)")
        .with_params({window_param("period", "P")})
        .with_warmup("1");
}

}  // namespace plenko
