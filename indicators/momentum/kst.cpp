// Kst: Know Sure Thing, kst = a + 2b + 3c + 4d with a … d the simple averages (lengths s1 … s4) of four percent
// rates of change (lengths r1 … r4); signal = simple average of kst. Fields kst, signal.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/periods.hpp"
#include "indicators/momentum/cores/rate_of_change.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

namespace {

// One Know Sure Thing leg: the percent change of the close against the close a fixed number of
// bars back, averaged over its own window.
struct SmoothedRoc {
    LaggedClose lagged;
    WindowSum average;

    Maybe update(double close) {
        const Maybe old = maybe(lagged.update(close));
        // The average is not fed until a lagged close exists, so its first input is the first real
        // percent change.
        if (!old.has) return {0.0, false};
        return average.update(percent_change(close, old.value));
    }
    // The lag plus the averaging length; the default first leg gives 10 + 10 = 20.
    std::size_t warmup() const { return sat_add(lagged.lag(), average.length()); }
};

}  // namespace

class Kst {
public:
    static constexpr std::array<std::string_view, 2> field_names{"kst", "signal"};

    static Expected<Kst, IndicatorError> create(std::size_t r1, std::size_t r2, std::size_t r3, std::size_t r4,
                                                std::size_t s1, std::size_t s2, std::size_t s3, std::size_t s4,
                                                std::size_t signal) {
        // All nine lengths are checked together, so any invalid one returns its error before any
        // leg is built.
        if (auto ok = check_periods({r1, r2, r3, r4, s1, s2, s3, s4, signal}); !ok) return unexpected(ok.error());
        // Each ROC length r_i is paired with the smoothing length s_i in the same position; the
        // positions give the weights 1 to 4 in update.
        return Kst({SmoothedRoc{LaggedClose(r1), WindowSum(s1)}, SmoothedRoc{LaggedClose(r2), WindowSum(s2)},
                    SmoothedRoc{LaggedClose(r3), WindowSum(s3)}, SmoothedRoc{LaggedClose(r4), WindowSum(s4)}},
                   signal);
    }

    std::optional<double> update(double close) {
        // All four legs are updated before any result is tested, so a leg that is ready early
        // keeps receiving closes while slower legs warm up.
        const Maybe a = rocs_[0].update(close);
        const Maybe b = rocs_[1].update(close);
        const Maybe c = rocs_[2].update(close);
        const Maybe d = rocs_[3].update(close);
        if (!a.has || !b.has || !c.has || !d.has) return std::nullopt;
        // The weights 1, 2, 3, 4 go to legs one to four in the order create built them.
        const double kst = a.value + 2.0 * b.value + 3.0 * c.value + 4.0 * d.value;
        // The signal window receives kst only on bars where all four legs have values.
        const Maybe signal = signal_.update(kst);
        if (!signal.has) return std::nullopt;
        // out_ changes only once the signal exists, so field_values returns NaN for both fields
        // until then.
        out_ = {kst, signal.value};
        return out_[0];
    }
    std::size_t warmup_period() const {
        std::size_t longest = 0;
        // The slowest leg sets when kst first exists; with the defaults the legs need 20, 25, 30
        // and 45 bars, so the result is 45 + 9 − 1 = 53.
        for (const SmoothedRoc& r : rocs_) longest = std::max(longest, r.warmup());
        return sat_sub(sat_add(longest, signal_.length()), 1);
    }
    std::span<const double> field_values() const { return out_; }

private:
    Kst(std::array<SmoothedRoc, 4> rocs, std::size_t signal) : rocs_(std::move(rocs)), signal_(signal) {}

    std::array<SmoothedRoc, 4> rocs_;
    WindowSum signal_;
    std::array<double, 2> out_{NAN, NAN};
};

IndicatorRow kst_row() {
    return make_row<Kst, InputKind::Close, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize,
                    ParamKind::Usize, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
        "Kst", {10, 15, 20, 30, 10, 10, 10, 15, 9},
        "Know Sure Thing: SMA(s1..s4) of ROC(r1..r4) weighted 1, 2, 3, 4; signal = SMA of kst")
        .with_params({window_param("ROC length 1", "r1"),
                      window_param("ROC length 2", "r2"),
                      window_param("ROC length 3", "r3"),
                      window_param("ROC length 4", "r4"),
                      window_param("smoothing length 1", "s1"),
                      window_param("smoothing length 2", "s2"),
                      window_param("smoothing length 3", "s3"),
                      window_param("smoothing length 4", "s4"),
                      window_param("signal period", "signal")})
        .with_warmup("max(r1 + s1, r2 + s2, r3 + s3, r4 + s4) + signal − 1");
}

}  // namespace plenko
