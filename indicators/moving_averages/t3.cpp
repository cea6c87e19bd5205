// T3: six chained EMA(n) stages e1 … e6 combined as
// c1·e6 + c2·e5 + c3·e4 + c4·e3 with the volume-factor coefficients
// c1 = −v³, c2 = 3v² + 3v³, c3 = −6v² − 3v − 3v³, c4 = 1 + 3v + 3v² + v³.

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

class T3 {
public:
    static Expected<T3, IndicatorError> create(std::size_t period, double volume_factor);

    std::optional<double> update(double close) {
        if (!chain_.update(close)) return std::nullopt;
        const double v = c1_ * chain_[5] + c2_ * chain_[4] + c3_ * chain_[3] + c4_ * chain_[2];
        // Overflow of the combination is treated like an overflowing stage.
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    }
    void update_run(const double* close, std::size_t count, const RunOutput& out) {
        chain_.update_run(close, count, out.value, out.has,
                          [this](const auto& e) { return c1_ * e[5] + c2_ * e[4] + c3_ * e[3] + c4_ * e[2]; });
    }
    std::size_t warmup_period() const;

private:
    T3(std::size_t n, double v);
    ExponentialChain<6> chain_;
    double c1_, c2_, c3_, c4_;
};

T3::T3(std::size_t n, double v) : chain_(n) {
    const double v2 = v * v;
    const double v3 = v * v * v;
    c1_ = -v3;
    c2_ = 3.0 * v2 + 3.0 * v3;
    c3_ = -6.0 * v2 - 3.0 * v - 3.0 * v3;
    c4_ = 1.0 + 3.0 * v + 3.0 * v2 + v3;
}

Expected<T3, IndicatorError> T3::create(std::size_t period, double volume_factor) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    if (!(std::isfinite(volume_factor) && volume_factor >= 0.0 && volume_factor <= 1.0)) {
        return unexpected(IndicatorError::invalid_period("T3 volume factor must be a finite value in [0.0, 1.0]"));
    }
    return T3(period, volume_factor);
}

// Six stages, each needing n − 1 more bars than the one before it.
std::size_t T3::warmup_period() const { return sat_sub(sat_mul(6, chain_.length()), 5); }

IndicatorRow t3_row() {
    return make_row<T3, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "T3", {5, 0.7},
        "Tillson's T3: six chained EMA(n) combined with volume factor v")
        .with_params({window_param("period", "n"), number_param("volume factor", "v").at_least(0).at_most(1)})
        .with_warmup("6n − 5");
}

}  // namespace plenko
