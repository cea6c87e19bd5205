// Tsi: true strength index, 100·EMA_s(EMA_r(m))/EMA_s(EMA_r(|m|)) of the one-bar change m; 0 when the
// denominator is 0.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"

namespace plenko {

// The one-bar change and its magnitude each pass through two exponential averages, r then s, and
// the result is their ratio.
class Tsi {
public:
    static Expected<Tsi, IndicatorError> create(std::size_t first, std::size_t second) {
        if (auto ok = check_periods({first, second}); !ok) return unexpected(ok.error());
        return Tsi(first, second);
    }

    std::optional<double> update(double close) {
        // The first close only seeds previous_, so changes start at the second close.
        if (!has_previous_) {
            previous_ = close;
            has_previous_ = true;
            return std::nullopt;
        }
        const double m = close - previous_;
        previous_ = close;
        const Maybe num1 = maybe(signed_first_.update(m));
        const Maybe den1 = maybe(magnitude_first_.update(std::fabs(m)));
        // Both first averages have length r and are fed on the same bars, so they yield together;
        // the second stage waits for both.
        if (!num1.has || !den1.has) return std::nullopt;
        const Maybe num = maybe(signed_second_.update(num1.value));
        const Maybe den = maybe(magnitude_second_.update(den1.value));
        if (!num.has || !den.has) return std::nullopt;
        // The denominator is zero when every change smoothed so far was zero, and 0 is returned
        // then.
        if (den.value == 0.0) return 0.0;
        // With a smoothed change of 0.5 and a smoothed magnitude of 2, the value is 100·0.5/2 =
        // 25.
        return 100.0 * num.value / den.value;
    }
    // The first change comes at close 2. The r averages yield after r changes and the s averages
    // after s − 1 more, giving 1 + r + s − 1 = r + s, or 38 for the defaults 25 and 13.
    std::size_t warmup_period() const { return sat_add(signed_first_.length(), signed_second_.length()); }

private:
    // The signed and magnitude averages get the same r and s, which keeps the numerator and
    // denominator smoothed alike.
    Tsi(std::size_t r, std::size_t s) : signed_first_(r), signed_second_(s), magnitude_first_(r), magnitude_second_(s) {}

    ExponentialAverage signed_first_;
    ExponentialAverage signed_second_;
    ExponentialAverage magnitude_first_;
    ExponentialAverage magnitude_second_;
    double previous_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow tsi_row() {
    return make_row<Tsi, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "Tsi", {25, 13}, "true strength: 100·EMA(s, EMA(r, m))/EMA(s, EMA(r, |m|)), m the one-bar change")
        .with_params({window_param("first smoothing", "r"), window_param("second smoothing", "s")})
        .with_warmup("r + s");
}

}  // namespace plenko
