// Wma: linearly weighted mean of the last n closes, newest weighted n.

#include <cstddef>
#include <optional>

#include "indicators/blocks/weighted_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Thin wrapper: all windowed state lives in WeightedAverage, and both entry points feed that same
// core, so single updates and batch runs share one window.
class Wma {
public:
    static Expected<Wma, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close) { return core_.update(close); }
    // Batch path: hands the count closes and out's value and has buffers straight to the core.
    void update_run(const double* close, std::size_t count, const RunOutput& out) {
        core_.update_run(close, count, out.value, out.has);
    }
    std::size_t warmup_period() const { return core_.length(); }

private:
    explicit Wma(std::size_t n) : core_(n) {}
    WeightedAverage core_;
};

// A period refused by check_period comes back as that error unchanged; otherwise the core window
// is built with length n.
Expected<Wma, IndicatorError> Wma::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Wma(period);
}

IndicatorRow wma_row() {
    return make_row<Wma, InputKind::Close, ParamKind::Usize>(
        "Wma", {20},
        "linearly weighted mean of the last n closes, newest weighted n")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
