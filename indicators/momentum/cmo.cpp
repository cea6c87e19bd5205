// Cmo: Chande's momentum oscillator, 100·(G − L)/(G + L) over the gains and losses of the last n changes; 0 when both are 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/chande_momentum.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Cmo {
public:
    static Expected<Cmo, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Cmo(period);
    }

    std::optional<double> update(double close) { return momentum_.update(close); }
    std::size_t warmup_period() const { return sat_add(momentum_.length(), 1); }

private:
    explicit Cmo(std::size_t n) : momentum_(n) {}
    ChandeMomentum momentum_;
};

IndicatorRow cmo_row() {
    return make_row<Cmo, InputKind::Close, ParamKind::Usize>(
        "Cmo", {14}, "Chande momentum: 100·(G − L)/(G + L) over the last n changes; 0 when both are 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
