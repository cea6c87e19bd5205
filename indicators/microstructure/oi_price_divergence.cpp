// OIPriceDivergence: relative change of open interest minus relative change of the mark price
// over n ticks; the open-interest part is 0 when the oldest open interest is 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/derivatives_terms.hpp"

namespace plenko {

// Stores each finite tick's open interest and mark price together in a ring of n + 1 ticks. Once
// the ring is full, it compares the newest tick with the oldest, which lies exactly n ticks back,
// and returns the relative change of open interest minus the relative change of price.
class OIPriceDivergence {
public:
    static Expected<OIPriceDivergence, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return OIPriceDivergence(period);
    }

    std::optional<double> update(const DerivativesTick& d) {
        // A tick with a non-finite open interest or mark price is dropped before the push, so the
        // n-tick span counts only finite ticks.
        if (!microstructure::all_finite(d.open_interest, d.mark_price)) return std::nullopt;
        ticks_.push(Tick{d.open_interest, d.mark_price});
        // The ring needs n + 1 entries before the oldest lies n ticks behind the newest. With n =
        // 24, the first value comes on the 25th finite tick.
        if (!ticks_.full()) return std::nullopt;
        const Tick old = ticks_.oldest();
        // Only an oldest open interest of exactly 0 is guarded; that case makes the open-interest
        // term 0.
        const double interest =
            old.interest == 0.0 ? 0.0 : microstructure::relative_difference(d.open_interest, old.interest);
        const double price = microstructure::relative_difference(d.mark_price, old.mark);
        return interest - price;
    }

    // Returns the ring's length, n + 1, which matches the row's "n + 1" warmup.
    std::size_t warmup_period() const { return ticks_.length(); }

private:
    // Keeps both fields from the same tick, so oldest() gives a matched pair of open interest and
    // mark price.
    struct Tick {
        double interest;
        double mark;
    };

    explicit OIPriceDivergence(std::size_t n) : ticks_(n + 1) {}
    RingWindow<Tick> ticks_;  // n + 1 ticks
};

IndicatorRow oi_price_divergence_row() {
    return make_row<OIPriceDivergence, InputKind::Derivatives, ParamKind::Usize>(
               "OIPriceDivergence", {24}, "relative change of open interest minus that of the mark price over n ticks")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
