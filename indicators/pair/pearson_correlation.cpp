// PearsonCorrelation: correlation of the close and the reference over the last n pairs,
// cov/√(var_x·var_y) clamped to [−1, 1]; 0 when either does not vary.

#include <cstddef>
#include <optional>

#include "indicators/blocks/co_moments.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

class PearsonCorrelation {
public:
    static Expected<PearsonCorrelation, IndicatorError> create(std::size_t period) {
        // A period below 2 is rejected, and no indicator is built.
        if (auto ok = pair::at_least(period, 2, "pearson correlation needs period >= 2"); !ok) {
            return unexpected(ok.error());
        }
        return PearsonCorrelation(period);
    }

    std::optional<double> update(double close, double reference) {
        // Every pair is taken as given. Unlike PairwiseBeta, this class skips no bars and takes no
        // logs or changes.
        moments_.push(close, reference);
        if (!moments_.full()) return std::nullopt;
        // A value comes back on every bar once the n-pair window is full.
        return moments_.correlation();
    }

    // The first value arrives on pair n.
    std::size_t warmup_period() const { return moments_.length(); }

private:
    explicit PearsonCorrelation(std::size_t n) : moments_(n) {}
    CoMoments moments_;
};

// The default window is 30 pairs.
IndicatorRow pearson_correlation_row() {
    return make_row<PearsonCorrelation, InputKind::Pair, ParamKind::Usize>(
               "PearsonCorrelation", {30},
               "correlation of close and reference over the last n pairs; 0 when one is flat")
        .with_params({window_param("period", "n").at_least(2)})
        .with_warmup("n");
}

}  // namespace plenko
