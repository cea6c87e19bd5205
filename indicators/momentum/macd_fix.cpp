// MacdFix: MACD with fixed averages, a fast one of factor 0.15 seeded by the mean of 12 closes and a slow one of
// factor 0.075 seeded by the mean of 26; signal = EMA_signal(macd), histogram = macd − signal.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/fixed_alpha_average.hpp"
#include "indicators/momentum/cores/macd_lines.hpp"

namespace plenko {

class MacdFix {
public:
    static constexpr std::array<std::string_view, 3> field_names{"macd", "signal", "histogram"};

    // Only the signal length is a parameter; the fast and slow averages use the fixed constants
    // below.
    static Expected<MacdFix, IndicatorError> create(std::size_t signal) {
        if (auto ok = check_period(signal); !ok) return unexpected(ok.error());
        return MacdFix(signal);
    }

    std::optional<double> update(double close) {
        // lines_.update returns false until the macd, signal and histogram values all exist; on
        // those bars out_ keeps its previous contents.
        if (!lines_.update(close)) return std::nullopt;
        const MacdValues& v = lines_.values();
        out_ = {v.macd, v.signal, v.histogram};
        return out_[0];
    }
    // With the default signal length of 9 this gives 26 + 9 − 1 = 34.
    std::size_t warmup_period() const { return sat_sub(sat_add(kSlowLength, signal_length_), 1); }
    std::span<const double> field_values() const { return out_; }

private:
    static constexpr std::size_t kFastLength = 12;
    static constexpr std::size_t kSlowLength = 26;

    // The factors 0.15 and 0.075 are passed alongside the seed lengths 12 and 26, so the averages
    // do not derive their factors from those lengths.
    explicit MacdFix(std::size_t signal)
        : lines_(FixedAlphaAverage(kFastLength, 0.15), FixedAlphaAverage(kSlowLength, 0.075),
                 ExponentialAverage(signal)),
          signal_length_(signal) {}

    MacdLines<FixedAlphaAverage, FixedAlphaAverage, ExponentialAverage> lines_;
    std::size_t signal_length_;
    // NaN until lines_ first reports all three values.
    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow macd_fix_row() {
    return make_row<MacdFix, InputKind::Close, ParamKind::Usize>(
        "MacdFix", {9}, "MACD with fixed factors 0.15 (seeded over 12) and 0.075 (seeded over 26) and EMA(signal)")
        .with_params({window_param("signal period", "signal")})
        .with_warmup("26 + signal − 1");
}

}  // namespace plenko
