// Dema: e1 = EMA(n) of the closes, e2 = EMA(n) of e1; yields 2·e1 − e2.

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

class Dema {
public:
    static Expected<Dema, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close) {
        if (!chain_.update(close)) return std::nullopt;
        const double v = 2.0 * chain_[0] - chain_[1];
        // Overflow of the combination is treated like an overflowing stage.
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    }
    void update_run(const double* close, std::size_t count, const RunOutput& out) {
        chain_.update_run(close, count, out.value, out.has, [](const auto& e) { return 2.0 * e[0] - e[1]; });
    }
    std::size_t warmup_period() const;

private:
    explicit Dema(std::size_t n) : chain_(n) {}
    ExponentialChain<2> chain_;
};

Expected<Dema, IndicatorError> Dema::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Dema(period);
}

// The second stage needs n values of the first, which starts at bar n.
std::size_t Dema::warmup_period() const { return sat_sub(sat_mul(2, chain_.length()), 1); }

IndicatorRow dema_row() {
    return make_row<Dema, InputKind::Close, ParamKind::Usize>(
        "Dema", {20},
        "double EMA: 2·e1 − e2 of two chained EMA(n)")
        .with_params({window_param("period", "n")})
        .with_warmup("2n − 1");
}

}  // namespace plenko
