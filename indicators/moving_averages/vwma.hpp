#pragma once
// Vwma: volume-weighted mean of the last n closes, Σ(close·volume) / Σvolume,
// or the plain mean of the closes when the window holds no volume. The three
// running sums are recomputed from the ring after every n candles. Shared
// with the volume-weighted MACD of the volume family.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"

namespace plenko {

class Vwma {
public:
    static Expected<Vwma, IndicatorError> create(std::size_t period);

    std::optional<double> update(const Candle& candle) {
        const Entry e{candle.close, candle.volume};
        const double pv = e.close * e.volume;
        if (auto old = window_.push(e)) {
            price_volume_ = pv + (price_volume_ - old->close * old->volume);
            volume_ = e.volume + (volume_ - old->volume);
            closes_ = e.close + (closes_ - old->close);
            if (old->volume != 0.0) --with_volume_;
        } else {
            price_volume_ = pv + price_volume_;
            volume_ = e.volume + volume_;
            closes_ = e.close + closes_;
        }
        if (e.volume != 0.0) ++with_volume_;
        if (++since_resum_ >= window_.length()) resum();
        // A window of zero volumes sums to exactly 0: residue left by carried
        // sums must not turn it into a ratio of two rounding errors.
        if (with_volume_ == 0) {
            price_volume_ = 0.0;
            volume_ = 0.0;
        }
        if (!window_.full()) return std::nullopt;
        if (volume_ > 0.0) return price_volume_ / volume_;
        return closes_ / static_cast<double>(window_.length());
    }
    std::size_t warmup_period() const { return window_.length(); }

private:
    struct Entry {
        double close;
        double volume;
    };
    explicit Vwma(std::size_t n) : window_(n) {}

    void resum() {
        double pv = 0.0;
        double v = 0.0;
        double c = 0.0;
        window_.for_each([&](const Entry& e) {
            pv = pv + e.close * e.volume;
            v = v + e.volume;
            c = c + e.close;
        });
        price_volume_ = pv;
        volume_ = v;
        closes_ = c;
        since_resum_ = 0;
    }

    RingWindow<Entry> window_;
    double price_volume_ = 0.0;  // Σ close·volume
    double volume_ = 0.0;        // Σ volume
    double closes_ = 0.0;        // Σ close
    std::size_t since_resum_ = 0;
    std::size_t with_volume_ = 0;  // entries whose volume is not 0
};

}  // namespace plenko
