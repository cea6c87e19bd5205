// Alpha: mean close minus its CAPM expectation over the last n pairs,
// mean_x − (rf + β·(mean_ref − rf)); mean_x − rf when the reference does not vary.

#include <cstddef>
#include <optional>

#include "indicators/blocks/co_moments.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

// Holds only a CoMoments window of (close, reference) pairs and the risk-free value; every
// statistic is read from that window on each full update.
class Alpha {
public:
    // A period below 2 is refused with this member's own message, then anything above MAX_PERIOD;
    // risk_free is accepted as given.
    static Expected<Alpha, IndicatorError> create(std::size_t period, double risk_free) {
        if (auto ok = pair::at_least(period, 2, "alpha needs period >= 2"); !ok) return unexpected(ok.error());
        return Alpha(period, risk_free);
    }

    std::optional<double> update(double close, double reference) {
        moments_.push(close, reference);
        if (!moments_.full()) return std::nullopt;
        const double beta = moments_.beta();
        // Example: mean close 5, mean reference 4, rf 1, beta 2 gives 5 − (1 + 2·3) = −2.
        return moments_.mean_u() - (rf_ + beta * (moments_.mean_v() - rf_));
    }

    std::size_t warmup_period() const { return moments_.length(); }

private:
    Alpha(std::size_t n, double rf) : moments_(n), rf_(rf) {}
    CoMoments moments_;
    double rf_;
};

IndicatorRow alpha_row() {
    return make_row<Alpha, InputKind::Pair, ParamKind::Usize, ParamKind::F64>(
               "Alpha", {20, 0.0}, "mean close minus rf + beta·(mean reference − rf) over the last n pairs")
        .with_params({window_param("period", "n").at_least(2), number_param("risk-free value", "rf")})
        .with_warmup("n");
}

}  // namespace plenko
