// TdDeMarker: m⁺ / (m⁺ + m⁻), the means over the last n candles of
// DeMax = max(high − previous high, 0) and DeMin = max(previous low − low, 0),
// or 0.5 when m⁺ + m⁻ is exactly 0. Both sums are taken afresh from the
// window on every bar, oldest first, so a flat stretch gives exactly 0.5.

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

class TdDeMarker {
public:
    static Expected<TdDeMarker, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return TdDeMarker(period);
    }

    std::optional<double> update(const Candle& c);
    std::size_t warmup_period() const { return sat_add(moves_.length(), 1); }

private:
    struct Move {
        double up;    // DeMax
        double down;  // DeMin
    };
    explicit TdDeMarker(std::size_t n) : moves_(n), nf_(static_cast<double>(n)) {}

    RingWindow<Move> moves_;
    double nf_;
    double previous_high_ = 0.0;
    double previous_low_ = 0.0;
    bool has_previous_ = false;
};

std::optional<double> TdDeMarker::update(const Candle& c) {
    const bool first = !has_previous_;
    const double up = c.high - previous_high_;
    const double down = previous_low_ - c.low;
    previous_high_ = c.high;
    previous_low_ = c.low;
    has_previous_ = true;
    if (first) return std::nullopt;
    moves_.push({up > 0.0 ? up : 0.0, down > 0.0 ? down : 0.0});
    if (!moves_.full()) return std::nullopt;
    double ups = 0.0;
    double downs = 0.0;
    moves_.for_each([&](const Move& m) {
        ups = ups + m.up;
        downs = downs + m.down;
    });
    const double mean_up = ups / nf_;
    const double both = mean_up + downs / nf_;
    if (both == 0.0) return 0.5;
    return mean_up / both;
}

IndicatorRow td_de_marker_row() {
    return make_row<TdDeMarker, InputKind::Candle, ParamKind::Usize>(
        "TdDeMarker", {14},
        "DeMarker: mean rise of the highs over mean rise of highs plus mean fall of lows over n candles "
        "(0.5 when flat)")
        .with_params({window_param("period", "n")})
        .with_warmup("n + 1");
}

}  // namespace plenko
