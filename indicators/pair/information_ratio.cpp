// InformationRatio: mean of the spread close − reference over its sample standard deviation,
// over the last n bars; 0 when the spread does not vary.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

class InformationRatio {
public:
    static Expected<InformationRatio, IndicatorError> create(std::size_t period) {
        if (auto ok = pair::at_least(period, 2, "information ratio needs period >= 2"); !ok) {
            return unexpected(ok.error());
        }
        return InformationRatio(period);
    }

    std::optional<double> update(double close, double reference) {
        spread_.push(close - reference);
        if (!spread_.full()) return std::nullopt;
        // (S2 − n·m²)/(n − 1) with the product fused, clamped at 0; exactly 0 on a flat window.
        const double variance = spread_.sample_variance();
        if (variance == 0.0) return 0.0;
        return spread_.mean() / std::sqrt(variance);
    }

    std::size_t warmup_period() const { return spread_.length(); }

private:
    explicit InformationRatio(std::size_t n) : spread_(n) {}
    ShiftedMoments<2> spread_;
};

IndicatorRow information_ratio_row() {
    return make_row<InformationRatio, InputKind::Pair, ParamKind::Usize>(
               "InformationRatio", {20}, "mean/sample sigma of close − reference over the last n bars; 0 when flat")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
