// Gain-to-pain ratio of the last n returns: their sum over the magnitude of the sum of the
// negative ones; 0 without losses. Sums are kept by arrival and eviction.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class GainToPainRatio {
public:
    static Expected<GainToPainRatio, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit GainToPainRatio(std::size_t n);
    void add(double x, double sign);
    RingWindow<double> ring_;
    double sum_ = 0.0;
    double pain_ = 0.0;  // magnitude of the negative values
    std::size_t losses_ = 0;
};

GainToPainRatio::GainToPainRatio(std::size_t n) : ring_(n) {}

Expected<GainToPainRatio, IndicatorError> GainToPainRatio::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return GainToPainRatio(period);
}

// sign = +1 admits x, −1 evicts it. The pain sum is set to exactly 0 when its
// last contributor leaves, so no rounding residue can pose as a loss (which
// would turn a window without losses into a huge ratio).
void GainToPainRatio::add(double x, double sign) {
    sum_ = sum_ + sign * x;
    if (x < 0.0) {
        pain_ = pain_ + sign * -x;
        losses_ = sign > 0.0 ? losses_ + 1 : losses_ - 1;
        if (losses_ == 0) pain_ = 0.0;
    }
}

std::optional<double> GainToPainRatio::update(double close) {
    if (auto gone = ring_.push(close)) add(*gone, -1.0);
    add(close, 1.0);
    if (!ring_.full()) return std::nullopt;
    if (!(pain_ > 0.0)) return 0.0;
    return sum_ / pain_;
}

IndicatorRow gain_to_pain_ratio_row() {
    return make_row<GainToPainRatio, InputKind::Close, ParamKind::Usize>(
        "GainToPainRatio", {20},
        "sum of the last n returns over the magnitude of their negative sum")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
