// Distance of the newest close from the window mean in population standard deviations; 0 on a
// flat window.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ZScore {
public:
    static Expected<ZScore, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return moments_.length(); }

private:
    explicit ZScore(std::size_t n);
    ShiftedMoments<2> moments_;
};

// Defined here so that the evaluator wrapper inlines the whole update.
inline std::optional<double> ZScore::update(double close) {
    moments_.push(close);
    if (!moments_.full()) return std::nullopt;
    const double variance = moments_.variance();
    if (variance == 0.0) return 0.0;
    return (close - moments_.mean()) / std::sqrt(variance);
}

ZScore::ZScore(std::size_t n) : moments_(n) {}

Expected<ZScore, IndicatorError> ZScore::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return ZScore(period);
}

IndicatorRow z_score_row() {
    return make_row<ZScore, InputKind::Close, ParamKind::Usize>(
        "ZScore", {20},
        "(close - mean) / population sigma of the last n closes; 0 on a flat window")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
