// GatorOscillator: from the Alligator's lines, upper = |jaw − teeth| and
// lower = −|teeth − lips|.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/alligator.hpp"

namespace plenko {

class GatorOscillator {
public:
    // The names are in the same order as out_: index 0 is upper and index 1 is lower.
    static constexpr std::array<std::string_view, 2> field_names{"upper", "lower"};

    // The three lengths go straight to Alligator::create, and any error it reports is passed on
    // unchanged, so this class adds no checks of its own.
    static Expected<GatorOscillator, IndicatorError> create(std::size_t jaw, std::size_t teeth, std::size_t lips) {
        auto lines = Alligator::create(jaw, teeth, lips);
        if (!lines) return unexpected(lines.error());
        return GatorOscillator(std::move(*lines));
    }

    // Yields nothing while the Alligator is still warming up; after that each bar recomputes both
    // outputs but returns only upper, with lower read through field_values.
    std::optional<double> update(const Candle& c) {
        if (!lines_.update(c)) return std::nullopt;
        const auto l = lines_.field_values();
        // Example: jaw 10, teeth 12, lips 11 gives upper |10 − 12| = 2 and lower −|12 − 11| = −1;
        // lower is never positive.
        out_ = {std::fabs(l[0] - l[1]), -std::fabs(l[1] - l[2])};
        return out_[0];
    }
    std::size_t warmup_period() const { return lines_.warmup_period(); }
    std::span<const double> field_values() const { return out_; }

private:
    explicit GatorOscillator(Alligator lines) : lines_(std::move(lines)) {}

    Alligator lines_;
    // Both fields read NaN until the first bar on which the Alligator yields.
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow gator_oscillator_row() {
    // The defaults {13, 8, 5} follow create's parameter order: jaw, teeth, lips.
    return make_row<GatorOscillator, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
        "GatorOscillator", {13, 8, 5},
        "upper = |jaw − teeth|, lower = −|teeth − lips| of the Alligator's lines")
        .with_params({window_param("jaw", "jaw"), window_param("teeth", "teeth"), window_param("lips", "lips")})
        .with_warmup("max(jaw, teeth, lips)");
}

}  // namespace plenko
