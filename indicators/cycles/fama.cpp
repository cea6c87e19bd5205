// Fama: the following adaptive average of the MESA adaptive moving average,
// from bar 33.

#include <cstddef>
#include <optional>
#include <utility>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/mama.hpp"

namespace plenko {

// Wraps a complete Mama and publishes its second field. All state and validation live in the
// wrapped object.
class Fama {
public:
    static Expected<Fama, IndicatorError> create(double fast_limit, double slow_limit) {
        // Mama::create checks the limits, so Fama accepts exactly the pairs Mama accepts and
        // returns its error as is.
        auto mama = Mama::create(fast_limit, slow_limit);
        if (!mama) return unexpected(mama.error());
        return Fama(std::move(*mama));
    }

    std::optional<double> update(double close) {
        // Mama returns nullopt before bar 33, so Fama does too. Once Mama has a value,
        // field_values()[1] holds fama_, which Mama::update stores second in out_.
        if (!mama_.update(close)) return std::nullopt;
        return mama_.field_values()[1];
    }
    // Forwarded so the warm-up always matches Mama's.
    std::size_t warmup_period() const { return mama_.warmup_period(); }

private:
    explicit Fama(Mama mama) : mama_(std::move(mama)) {}

    Mama mama_;
};

IndicatorRow fama_row() {
    return make_row<Fama, InputKind::Close, ParamKind::F64, ParamKind::F64>(
        "Fama", {0.5, 0.05}, "following adaptive average of the MESA adaptive moving average")
        .with_params({number_param("fast limit").above(0).at_most(1).with_rule("at least slow limit"),
                      number_param("slow limit").above(0).at_most(1).with_rule("at most fast limit")})
        .with_warmup("33");
}

}  // namespace plenko
