// GeneralizedDema: e1, e2 as for Dema; yields e1·(1 + v) − e2·v for a volume
// factor v in [0, 1] (v = 0 is the EMA, v = 1 the Dema).

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_chain.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Two chained EMA(n) mixed by a factor v: v = 0 leaves e1 alone and v = 1 gives the Dema 2·e1 −
// e2.
class GeneralizedDema {
public:
    static Expected<GeneralizedDema, IndicatorError> create(std::size_t period, double volume_factor);

    std::optional<double> update(double close) {
        // Nothing is combined on a bar where the chain reports no value.
        if (!chain_.update(close)) return std::nullopt;
        // Example: e1 = 10, e2 = 9, v = 0.7 gives 10·1.7 − 9·0.7 = 17 − 6.3 = 10.7.
        const double v = chain_[0] * one_plus_v_ - chain_[1] * v_;
        // Overflow of the combination is treated like an overflowing stage.
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    }
    void update_run(const double* close, std::size_t count, const RunOutput& out) {
        // The batch lambda repeats the streaming formula through the same v_ and one_plus_v_, so a
        // change to one must be made to both.
        chain_.update_run(close, count, out.value, out.has,
                          [this](const auto& e) { return e[0] * one_plus_v_ - e[1] * v_; });
    }
    std::size_t warmup_period() const;

private:
    // 1 + v is computed once here rather than on every bar.
    GeneralizedDema(std::size_t n, double v) : chain_(n), v_(v), one_plus_v_(1.0 + v) {}
    ExponentialChain<2> chain_;
    double v_;
    double one_plus_v_;
};

Expected<GeneralizedDema, IndicatorError> GeneralizedDema::create(std::size_t period, double volume_factor) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // Written as a negated test so that a NaN factor, which fails every comparison, is rejected
    // along with infinities and values outside [0, 1].
    if (!(std::isfinite(volume_factor) && volume_factor >= 0.0 && volume_factor <= 1.0)) {
        return unexpected(IndicatorError::invalid_period("GD volume factor must be a finite value in [0.0, 1.0]"));
    }
    return GeneralizedDema(period, volume_factor);
}

// Example: n = 5 gives 2·5 − 1 = 9 bars before the first value.
std::size_t GeneralizedDema::warmup_period() const { return sat_sub(sat_mul(2, chain_.length()), 1); }

IndicatorRow generalized_dema_row() {
    return make_row<GeneralizedDema, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "GeneralizedDema", {5, 0.7},
        "generalized DEMA: e1·(1 + v) − e2·v of two chained EMA(n)")
        .with_params({window_param("period", "n"), number_param("volume factor", "v").at_least(0).at_most(1)})
        .with_warmup("2n − 1");
}

}  // namespace plenko
