// KasePermissionStochastic: the raw stochastic over n candles (50 when flat) smoothed by a simple average of
// length m into fast, and fast smoothed again over m into slow. Fields fast, slow.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/candle_range.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

class KasePermissionStochastic {
public:
    // Names the entries of out_ in order: index 0 is fast and index 1 is slow.
    static constexpr std::array<std::string_view, 2> field_names{"fast", "slow"};

    static Expected<KasePermissionStochastic, IndicatorError> create(std::size_t period, std::size_t smoothing) {
        if (auto ok = check_periods({period, smoothing}); !ok) return unexpected(ok.error());
        return KasePermissionStochastic(period, smoothing);
    }

    std::optional<double> update(const Candle& c) {
        range_.push(c);
        // The stochastic is computed only once the range window holds n candles, so fast_ first
        // receives a value on bar n.
        if (!range_.full()) return std::nullopt;
        const Maybe fast = fast_.update(raw_stochastic(c.close, range_.highest(), range_.lowest()));
        if (!fast.has) return std::nullopt;
        // slow_ receives each fast value, so its window mean is the mean of the last m fast
        // values.
        const Maybe slow = slow_.update(fast.value);
        if (!slow.has) return std::nullopt;
        // out_ changes only on bars that produce a slow value; until the first one, field_values
        // returns NaN for both fields.
        out_ = {fast.value, slow.value};
        return out_[0];
    }
    std::size_t warmup_period() const {
        // The range fills at bar n, fast at n + m − 1 and slow at n + 2m − 2; with the defaults
        // {9, 3} that is bar 13.
        return sat_sub(sat_add(range_.length(), sat_mul(2, fast_.length())), 2);
    }
    std::span<const double> field_values() const { return out_; }

private:
    KasePermissionStochastic(std::size_t n, std::size_t m) : range_(n), fast_(m), slow_(m) {}

    CandleRange range_;
    WindowSum fast_;
    WindowSum slow_;
    // NaN until the first bar on which both lines exist.
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow kase_permission_stochastic_row() {
    return make_row<KasePermissionStochastic, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "KasePermissionStochastic", {9, 3}, "raw stochastic over n candles, SMA(m) into fast, SMA(m) of fast into slow")
        .with_params({window_param("period", "n"), window_param("smoothing", "m")})
        .with_warmup("n + 2m − 2");
}

}  // namespace plenko
