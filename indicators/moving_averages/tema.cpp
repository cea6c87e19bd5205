// Tema: three chained EMA(n) stages; yields 3·e1 − 3·e2 + e3.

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

class Tema {
public:
    static Expected<Tema, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close) {
        if (!chain_.update(close)) return std::nullopt;
        const double v = 3.0 * chain_[0] - 3.0 * chain_[1] + chain_[2];
        // Overflow of the combination is treated like an overflowing stage.
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    }
    void update_run(const double* close, std::size_t count, const RunOutput& out) {
        chain_.update_run(close, count, out.value, out.has,
                          [](const auto& e) { return 3.0 * e[0] - 3.0 * e[1] + e[2]; });
    }
    std::size_t warmup_period() const;

private:
    explicit Tema(std::size_t n) : chain_(n) {}
    ExponentialChain<3> chain_;
};

Expected<Tema, IndicatorError> Tema::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Tema(period);
}

// Each further stage needs n − 1 more bars than the one before it.
std::size_t Tema::warmup_period() const { return sat_sub(sat_mul(3, chain_.length()), 2); }

IndicatorRow tema_row() {
    return make_row<Tema, InputKind::Close, ParamKind::Usize>(
        "Tema", {20},
        "triple EMA: 3·e1 − 3·e2 + e3 of three chained EMA(n)")
        .with_params({window_param("period", "n")})
        .with_warmup("3n − 2");
}

}  // namespace plenko
