// VolumeWeightedSr: over the last n candles, support = Σ(low·volume)/Σvolume
// and resistance = Σ(high·volume)/Σvolume; the plain means of the lows and
// highs when no candle in the window traded or the running Σvolume is not
// above 0. The five running sums subtract the departing term first and are
// re-summed oldest to newest every n candles (the first time at the n-th).
// Whether anything traded is decided by an exact count of non-zero volumes:
// after traded volume leaves the window the running sum keeps a residue.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

namespace {

// One window entry and the terms it adds to the five sums.
struct Traded {
    double low;
    double high;
    double volume;
};

struct FiveSums {
    double volume = 0.0;
    double low_volume = 0.0;
    double high_volume = 0.0;
    double low = 0.0;
    double high = 0.0;

    void add(const Traded& t) {
        volume = volume + t.volume;
        low_volume = low_volume + t.low * t.volume;
        high_volume = high_volume + t.high * t.volume;
        low = low + t.low;
        high = high + t.high;
    }
    void remove(const Traded& t) {
        volume = volume - t.volume;
        low_volume = low_volume - t.low * t.volume;
        high_volume = high_volume - t.high * t.volume;
        low = low - t.low;
        high = high - t.high;
    }
};

}  // namespace

class VolumeWeightedSr {
public:
    static constexpr std::array<std::string_view, 2> field_names{"support", "resistance"};

    static Expected<VolumeWeightedSr, IndicatorError> create(std::size_t window);

    std::optional<double> update(const Candle& candle);
    std::size_t warmup_period() const { return window_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    explicit VolumeWeightedSr(std::size_t window) : window_(window), n_(static_cast<double>(window)) {}

    RingWindow<Traded> window_;
    double n_;
    FiveSums sums_;
    std::size_t traded_ = 0;        // non-zero volumes in the window
    std::size_t since_resum_ = 0;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<VolumeWeightedSr, IndicatorError> VolumeWeightedSr::create(std::size_t window) {
    if (auto ok = check_period(window); !ok) return unexpected(ok.error());
    return VolumeWeightedSr(window);
}

std::optional<double> VolumeWeightedSr::update(const Candle& candle) {
    const Traded entry{candle.low, candle.high, candle.volume};
    if (const auto gone = window_.push(entry)) {
        sums_.remove(*gone);
        if (gone->volume != 0.0) --traded_;
    }
    sums_.add(entry);
    if (entry.volume != 0.0) ++traded_;
    if (++since_resum_ == window_.length()) {
        FiveSums fresh;
        window_.for_each([&](const Traded& t) { fresh.add(t); });
        sums_ = fresh;
        since_resum_ = 0;
    }
    if (!window_.full()) return std::nullopt;
    if (traded_ == 0 || !(sums_.volume > 0.0)) {
        out_ = {sums_.low / n_, sums_.high / n_};
    } else {
        out_ = {sums_.low_volume / sums_.volume, sums_.high_volume / sums_.volume};
    }
    return out_[0];
}

IndicatorRow volume_weighted_sr_row() {
    return make_row<VolumeWeightedSr, InputKind::Candle, ParamKind::Usize>(
        "VolumeWeightedSr", {20}, "volume-weighted mean low (support) and high (resistance) of the last n candles")
        .with_params({window_param("window", "n")})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko
