// Tsv: time-segmented volume, the sum of (close − previous close) · volume
// over the last n candles after the first. The sum is carried,
// sum ← term + (sum − leaving term), and never recomputed: its value is the
// carried sum as it stands.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class Tsv {
public:
    static Expected<Tsv, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return Tsv(period);
    }

    std::optional<double> update(const Candle& c) {
        if (!has_previous_) {
            previous_close_ = c.close;
            has_previous_ = true;
            return std::nullopt;
        }
        const double term = (c.close - previous_close_) * c.volume;
        previous_close_ = c.close;
        if (auto leaving = terms_.push(term)) {
            sum_ = term + (sum_ - *leaving);
        } else {
            sum_ = term + sum_;
        }
        if (!terms_.full()) return std::nullopt;
        return sum_;
    }
    std::size_t warmup_period() const { return sat_add(terms_.length(), 1); }

private:
    explicit Tsv(std::size_t n) : terms_(n) {}

    RingWindow<double> terms_;
    double sum_ = 0.0;
    double previous_close_ = 0.0;
    bool has_previous_ = false;
};

IndicatorRow tsv_row() {
    return make_row<Tsv, InputKind::Candle, ParamKind::Usize>(
        "Tsv", {13}, "time-segmented volume: carried sum of (close - prev close) * volume over n candles")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1")
        .reads_volume();
}

}  // namespace plenko
