// KylesLambda: price impact per unit of signed volume over the last n trades,
// cov(signed size, Δq)/var(signed size) with Δq the change of the reference price since the
// previous trade; 0 when the signed sizes do not vary.

#include <cstddef>
#include <optional>
#include <span>

#include "indicators/blocks/co_moments.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/trade_terms.hpp"

namespace plenko {

class KylesLambda {
public:
    static Expected<KylesLambda, IndicatorError> create(std::size_t window) {
        if (window < 2) return unexpected(IndicatorError::invalid_period("kyle's lambda needs window >= 2"));
        if (auto ok = check_period(window); !ok) return unexpected(ok.error());
        return KylesLambda(window);
    }

    std::optional<double> update(std::span<const Trade> trades, double q) {
        if (trades.empty() || !microstructure::usable_reference(q)) return std::nullopt;
        return microstructure::last_trade_result(trades, [&](const Trade& t) -> std::optional<double> {
            // Only the evaluator's first trade just records q; within a bar
            // the later trades see no change.
            const bool first = !has_previous_;
            const double dq = q - previous_q_;
            previous_q_ = q;
            has_previous_ = true;
            if (first) return std::nullopt;
            // u = Δq, v = signed size: the slope of u on v is cov/var(signed size).
            moments_.push(dq, microstructure::signed_size(t));
            if (!moments_.full()) return std::nullopt;
            return moments_.beta();
        });
    }

    std::size_t warmup_period() const { return sat_add(moments_.length(), 1); }

private:
    explicit KylesLambda(std::size_t n) : moments_(n) {}
    CoMoments moments_;
    double previous_q_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow kyles_lambda_row() {
    return make_row<KylesLambda, InputKind::TradesAndBook, ParamKind::Usize>(
               "KylesLambda", {50}, "cov(signed size, reference change)/var(signed size) over the last n trades")
        .with_params({window_param("trades", "n").at_least(2)})
        .with_warmup("n + 1");
}

}  // namespace plenko
