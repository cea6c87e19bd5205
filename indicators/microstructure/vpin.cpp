// Vpin: volume-synchronised probability of informed trading: trades fill buckets of volume V
// in order, and the value is the summed |buy − sell| of the last n complete buckets over n·V.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/resummed_window.hpp"
#include "indicators/microstructure/cores/trade_terms.hpp"

namespace plenko {

class Vpin {
public:
    static Expected<Vpin, IndicatorError> create(double bucket_volume, std::size_t buckets) {
        if (auto ok = check_period(buckets); !ok) return unexpected(ok.error());
        if (!std::isfinite(bucket_volume) || !(bucket_volume > 0.0)) {
            return unexpected(IndicatorError::invalid_parameter("VPIN bucket_volume must be finite and positive"));
        }
        return Vpin(bucket_volume, buckets);
    }

    std::optional<double> update(std::span<const Trade> trades) {
        return microstructure::last_trade_result(trades, [&](const Trade& t) { return on_trade(t); });
    }

    std::size_t warmup_period() const { return 1; }

private:
    Vpin(double v, std::size_t n) : v_(v), nv_(static_cast<double>(n) * v), n_(static_cast<double>(n)), window_(n) {}

    std::optional<double> on_trade(const Trade& t) {
        const double g = t.size;
        const double room = v_ - fill_;
        // Volume beyond n further buckets can no longer reach the window, so
        // only its remainder modulo V (the part that fills the bucket left
        // open) is distributed: one trade touches at most n + 2 buckets.
        double volume = g;
        if (std::isinf(g)) {
            volume = room + nv_;
        } else if (g > room && n_ < (g - room) / v_) {
            volume = room + nv_ + std::fmod(g - room, v_);
        }
        if (volume > 0.0) distribute(volume, t.is_sell);
        if (!window_.full()) return std::nullopt;
        return window_.sum() / nv_;
    }

    // At most n + 2 buckets complete: the bound also ends the loop when n·V
    // overflows and an infinite size leaves an infinite volume.
    void distribute(double volume, bool sell) {
        double remaining = volume;
        std::size_t completions_left = window_.length() + 2;
        while (remaining > 0.0 && completions_left > 0) {
            const double space = v_ - fill_;
            const double u = remaining < space ? remaining : space;
            if (sell) {
                sell_ = sell_ + u;
            } else {
                buy_ = buy_ + u;
            }
            fill_ = fill_ + u;
            remaining = remaining - u;
            // Complete once the fill reaches V, so rounding never leaves a bucket open.
            if (fill_ >= v_) {
                window_.push(std::fabs(buy_ - sell_));
                buy_ = sell_ = fill_ = 0.0;
                --completions_left;
            }
        }
    }

    double v_;
    double nv_;  // n·V
    double n_;
    microstructure::ResummedWindow window_;
    double buy_ = 0.0;
    double sell_ = 0.0;
    double fill_ = 0.0;
};

IndicatorRow vpin_row() {
    return with_first_value(
               make_row<Vpin, InputKind::Trades, ParamKind::F64, ParamKind::Usize>(
                   "Vpin", {1000, 50}, "Σ|buy − sell| of the last n complete volume buckets of size V, over n·V"),
               FirstValue::NotBeforeWarmup)
        .with_params({number_param("bucket volume", "V").above(0), window_param("buckets", "n")})
        .with_warmup("1");
}

}  // namespace plenko
