// VolumeWeightedMacd: macd = VWMA(fast) − VWMA(slow) of the closes,
// signal = exponential average (seeded with the plain mean) of macd over the
// signal length, histogram = macd − signal; yields macd once the signal
// exists.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/moving_averages/vwma.hpp"

namespace plenko {

// The class is a MACD built from two volume-weighted moving averages of the same candles, with an
// exponential average of their difference as the signal line.
class VolumeWeightedMacd {
public:
    // These names give the order of out_: macd, signal, histogram.
    static constexpr std::array<std::string_view, 3> field_names{"macd", "signal", "histogram"};

    static Expected<VolumeWeightedMacd, IndicatorError> create(std::size_t fast, std::size_t slow,
                                                               std::size_t signal) {
        if (auto ok = check_period(fast); !ok) return unexpected(ok.error());
        if (auto ok = check_period(slow); !ok) return unexpected(ok.error());
        if (auto ok = check_period(signal); !ok) return unexpected(ok.error());
        if (fast >= slow) {
            return unexpected(IndicatorError::invalid_period("fast period must be strictly less than slow period"));
        }
        // The Vwma results are dereferenced without a check, after fast and slow have passed the
        // same check_period and the fast < slow rule.
        return VolumeWeightedMacd(*Vwma::create(fast), *Vwma::create(slow), signal);
    }

    // Both averages take every candle, even while one of them is not yet ready, so that their
    // windows stay aligned on the same candles.
    std::optional<double> update(const Candle& c) {
        const auto f = fast_.update(c);
        const auto s = slow_.update(c);
        // The fast window is shorter, so it is ready first, and the slow average decides when macd
        // first exists.
        if (!f || !s) return std::nullopt;
        const double macd = *f - *s;
        const auto signal = signal_.update(macd);
        // The signal holds back until it has received `signal` macd values, so with a signal
        // length of 9 the first output comes with the ninth macd.
        if (!signal) return std::nullopt;
        // out_ changes only on candles that yield a value, so field_values keeps its NaNs until
        // then.
        out_ = {macd, *signal, macd - *signal};
        return macd;
    }
    // slow + signal − 1: the first macd is the signal's first input.
    std::size_t warmup_period() const { return sat_add(slow_.warmup_period(), signal_.length() - 1); }
    std::span<const double> field_values() const { return out_; }

private:
    VolumeWeightedMacd(Vwma fast, Vwma slow, std::size_t signal)
        : fast_(std::move(fast)), slow_(std::move(slow)), signal_(signal) {}

    Vwma fast_;
    Vwma slow_;
    ExponentialAverage signal_;
    // NaN marks fields that have not been computed yet.
    std::array<double, 3> out_{NAN, NAN, NAN};
};

IndicatorRow volume_weighted_macd_row() {
    return make_row<VolumeWeightedMacd, InputKind::Candle, ParamKind::Usize, ParamKind::Usize, ParamKind::Usize>(
        "VolumeWeightedMacd", {12, 26, 9},
        "VWMA(fast) - VWMA(slow) of the closes, its mean-seeded EMA as signal, and their difference")
        .with_params({window_param("fast period", "fast").with_rule("below slow period"),
                      window_param("slow period", "slow").at_least(2).with_rule("above fast period"),
                      window_param("signal period", "signal")})
        .with_warmup("slow + signal − 1")
        .reads_volume();
}

}  // namespace plenko
