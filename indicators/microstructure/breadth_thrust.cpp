// BreadthThrust: exponential average over n cross-sections of the advancing share A/(A + D)
// (denominator 1 when A + D is 0), seeded with the plain mean of the first n.

#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"

namespace plenko {

class BreadthThrust {
public:
    static Expected<BreadthThrust, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return BreadthThrust(period);
    }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        return average_.update(microstructure::over_or_one(c.advancers, c.advancers + c.decliners));
    }

    std::size_t warmup_period() const { return average_.length(); }

private:
    explicit BreadthThrust(std::size_t n) : average_(n) {}
    ExponentialAverage average_;
};

IndicatorRow breadth_thrust_row() {
    return make_row<BreadthThrust, InputKind::CrossSection, ParamKind::Usize>(
               "BreadthThrust", {10}, "exponential average over n cross-sections of advancers/(advancers + decliners)")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
