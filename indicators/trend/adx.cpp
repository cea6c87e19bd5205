// Adx: Wilder's directional system with its average: +DI, −DI and ADX, the
// plain mean of the first n DX values (bar 2n), then (DX + (n − 1)·ADX)/n.
// The value is plus_di, the first field.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/wilder_smoothing.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/trend/cores/directional_movement.hpp"

namespace plenko {

// Adx has two paths. update handles one candle at a time. update_run goes candle by candle until
// both cores are steady, then hands the rest of the run to the directional core's steady loop and
// feeds each DX straight into the ADX smoothing.
class Adx {
public:
    static constexpr std::array<std::string_view, 3> field_names{"plus_di", "minus_di", "adx"};

    static Expected<Adx, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& c) {
        // Nothing is produced until the directional core has its DI and DX. After that, each DX
        // goes to the smoothing, which stays empty until it has n DX values.
        if (!dm_.update(c)) return std::nullopt;
        const auto adx = adx_.update(dm_.dx());
        if (!adx) return std::nullopt;
        // out_ keeps the last full triple for field_values. It stays NaN until the first result.
        out_ = {dm_.plus_di(), dm_.minus_di(), *adx};
        return out_[0];
    }
    void update_run(const CandleRun& bars, std::size_t count, const RunOutput& out) {
        double* const value = out.value;
        std::uint8_t* const has = out.has;
        double* const plus_di = out.fields[0];
        double* const minus_di = out.fields[1];
        double* const adx_out = out.fields[2];
        // The returned index is the first candle left for the fast loop. It equals count when the
        // run ended before both cores were steady.
        const std::size_t i = warm_up(
            count, [&] { return dm_.steady() && adx_.ready(); },
            [&](std::size_t k) {
                // Only high, low and close are read from the run; the other candle fields are
                // zeros.
                const std::optional<double> r = update(Candle{0, 0.0, bars.high[k], bars.low[k], bars.close[k], 0.0});
                write_result(value, has, k, r);
                // Fields get NaN on bars without a result, so every index of every field array is
                // written.
                for (std::size_t f = 0; f < 3; ++f) out.fields[f][k] = r ? out_[f] : NAN;
            });
        if (i == count) return;
        // The smoothed ADX is carried in a local through the loop. resume must store it back
        // afterwards, or later updates would continue from the value before the run.
        double adx = adx_.value();
        std::fill(has + i, has + count, std::uint8_t{1});  // apart: a byte store may alias the loop's state
        dm_.steady_run<true>(bars, i, count, [&](std::size_t k, const DirectionalReadings& r) {
            adx = adx_.next(r.dx, adx);
            value[k] = plus_di[k] = r.plus_di;
            minus_di[k] = r.minus_di;
            adx_out[k] = adx;
        });
        adx_.resume(adx);
        out_ = {dm_.plus_di(), dm_.minus_di(), adx};
    }
    // This is 2n, saturated so that a huge period cannot wrap.
    std::size_t warmup_period() const { return sat_mul(2, dm_.length()); }
    std::span<const double> field_values() const { return out_; }

private:
    explicit Adx(std::size_t n) : dm_(n), adx_(n) {}

    DirectionalMovement dm_;
    WilderSmoothing adx_;
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<Adx, IndicatorError> Adx::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return Adx(period);
}

IndicatorRow adx_row() {
    return make_row<Adx, InputKind::Candle, ParamKind::Usize>(
               "Adx", {14}, "+DI, −DI and ADX: mean of the first n DX, then (DX + (n − 1)·ADX)/n; the value is plus_di")
        .with_params({window_param("period", "n")})
        .with_warmup("2n");
}

}  // namespace plenko
