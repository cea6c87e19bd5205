// LaguerreRsi: over the four Laguerre stages of damping γ, CU sums the
// non-negative differences L0 − L1, L1 − L2, L2 − L3 and CD the reversed
// ones where positive; the value is 100·CU/(CU + CD) clamped to [0, 100], or
// 50 when CU + CD is not above 0. The first close sets every stage to it.
// Stages at rest on the close (all four equal to it) stay at rest: the
// recursion would leave them there in exact arithmetic, but its rounding
// would otherwise turn a flat series into 0 or 100.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/laguerre_stages.hpp"

namespace plenko {

class LaguerreRsi {
public:
    static Expected<LaguerreRsi, IndicatorError> create(double gamma);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return 1; }

private:
    explicit LaguerreRsi(double gamma) : gamma_(gamma) {}

    double gamma_;
    LaguerreStages stages_;
};

Expected<LaguerreRsi, IndicatorError> LaguerreRsi::create(double gamma) {
    if (!(std::isfinite(gamma) && gamma >= 0.0 && gamma <= 1.0)) {
        return unexpected(IndicatorError::invalid_period("LaguerreRSI gamma must be a finite value in [0, 1]"));
    }
    return LaguerreRsi(gamma);
}

namespace {

struct Moves {
    double up = 0.0;
    double down = 0.0;
    void add(double a, double b) {
        if (a - b >= 0.0) up = up + (a - b);
        else if (b - a > 0.0) down = down + (b - a);
    }
};

bool at_rest_on(const LaguerreStages& s, double x) {
    return s.l0() == x && s.l1() == x && s.l2() == x && s.l3() == x;
}

}  // namespace

std::optional<double> LaguerreRsi::update(double close) {
    if (!stages_.started()) {
        stages_.start(close);
        return 50.0;
    }
    if (!at_rest_on(stages_, close)) stages_.advance(close, gamma_);
    Moves m;
    m.add(stages_.l0(), stages_.l1());
    m.add(stages_.l1(), stages_.l2());
    m.add(stages_.l2(), stages_.l3());
    const double total = m.up + m.down;
    if (!(total > 0.0)) return 50.0;
    return std::clamp(100.0 * m.up / total, 0.0, 100.0);
}

IndicatorRow laguerre_rsi_row() {
    return make_row<LaguerreRsi, InputKind::Close, ParamKind::F64>(
        "LaguerreRsi", {0.5}, "RSI of the four Laguerre stages of damping gamma, in [0, 100]")
        .with_params({number_param("gamma", "γ").at_least(0).at_most(1)})
        .with_warmup("1");
}

}  // namespace plenko
