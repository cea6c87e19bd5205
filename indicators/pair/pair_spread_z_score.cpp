// PairSpreadZScore: z-score over nz bars of the log spread q = ln x − β·ln y, with β the slope of
// ln x on ln y over the last nb pairs; 0 when the spread does not vary.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/co_moments.hpp"
#include "indicators/blocks/shifted_moments.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/pair/cores/checks.hpp"

namespace plenko {

class PairSpreadZScore {
public:
    static Expected<PairSpreadZScore, IndicatorError> create(std::size_t beta_period, std::size_t z_period) {
        if (auto ok = pair::at_least(beta_period, 2, "pair spread z-score needs beta_period >= 2"); !ok) {
            return unexpected(ok.error());
        }
        if (auto ok = pair::at_least(z_period, 2, "pair spread z-score needs z_period >= 2"); !ok) {
            return unexpected(ok.error());
        }
        return PairSpreadZScore(beta_period, z_period);
    }

    std::optional<double> update(double close, double reference) {
        if (!(close > 0.0) || !(reference > 0.0)) return std::nullopt;
        const double lx = std::log(close);
        const double ly = std::log(reference);
        hedge_.push(lx, ly);
        if (!hedge_.full()) return std::nullopt;
        const double q = lx - hedge_.beta() * ly;
        spread_.push(q);
        if (!spread_.full()) return std::nullopt;
        // The block clamps the variance at 0 and reads a flat window as exactly 0.
        const double variance = spread_.variance();
        if (variance == 0.0) return 0.0;
        return (q - spread_.mean()) / std::sqrt(variance);
    }

    std::size_t warmup_period() const { return sat_add(hedge_.length(), spread_.length() - 1); }

private:
    PairSpreadZScore(std::size_t nb, std::size_t nz) : hedge_(nb), spread_(nz) {}
    CoMoments hedge_;
    ShiftedMoments<2> spread_;
};

IndicatorRow pair_spread_z_score_row() {
    return make_row<PairSpreadZScore, InputKind::Pair, ParamKind::Usize, ParamKind::Usize>(
               "PairSpreadZScore", {30, 20},
               "z-score over nz bars of ln close − beta·ln reference, beta fitted over the last nb pairs")
        .with_params({window_param("beta period", "nb").at_least(2), window_param("z period", "nz").at_least(2)})
        .with_warmup("nb + nz − 1");
}

}  // namespace plenko
