// Rsx: a smoothed RSI, ((u/w) + 1)·50 clamped to [0, 100], u and w the outputs of two three-stage
// cascades of double exponential stages fed with the change and its magnitude; 50 when w is not above 0.
//
// alpha = 3/(n + 2). Each stage: e1 ← alpha·in + (1 − alpha)·e1,
// e2 ← (1 − alpha)·e2 + alpha·e1, output 1.5·e1 − 0.5·e2; every state starts
// at 0 (no seeding). The cascades run from the second close on; values are
// yielded once n changes have gone through them.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

namespace {

struct Cascade {
    std::array<double, 3> e1{0.0, 0.0, 0.0};
    std::array<double, 3> e2{0.0, 0.0, 0.0};

    double update(double in, double alpha, double keep) {
        double v = in;
        for (std::size_t k = 0; k < 3; ++k) {
            e1[k] = alpha * v + keep * e1[k];
            e2[k] = keep * e2[k] + alpha * e1[k];
            v = 1.5 * e1[k] - 0.5 * e2[k];
        }
        return v;
    }
};

}  // namespace

class Rsx {
public:
    static Expected<Rsx, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Rsx(period);
    }

    std::optional<double> update(double close) {
        if (!has_previous_) {
            previous_ = close;
            has_previous_ = true;
            return std::nullopt;
        }
        const double m = close - previous_;
        previous_ = close;
        const double u = signed_.update(m, alpha_, keep_);
        const double w = magnitude_.update(std::fabs(m), alpha_, keep_);
        if (changes_ < n_) ++changes_;
        if (changes_ < n_) return std::nullopt;
        if (!(w > 0.0)) return 50.0;
        const double v = ((u / w) + 1.0) * 50.0;
        if (v < 0.0) return 0.0;
        if (v > 100.0) return 100.0;
        return v;
    }
    std::size_t warmup_period() const { return sat_add(n_, 1); }

private:
    explicit Rsx(std::size_t n)
        : n_(n), alpha_(3.0 / (static_cast<double>(n) + 2.0)), keep_(1.0 - alpha_) {}

    std::size_t n_;
    double alpha_;
    double keep_;  // 1 − alpha
    Cascade signed_;
    Cascade magnitude_;
    double previous_ = 0.0;
    bool has_previous_ = false;
    std::size_t changes_ = 0;  // up to n
};

IndicatorRow rsx_row() {
    return make_row<Rsx, InputKind::Close, ParamKind::Usize>(
        "Rsx", {14},
        "smoothed RSI: ((u/w) + 1)·50 from three-stage smoothers (alpha 3/(n + 2)) of the change and its magnitude")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
