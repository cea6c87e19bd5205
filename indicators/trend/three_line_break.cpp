// ThreeLineBreak: line-break chart over the closes with at most c line ends
// kept. Falling, a close below the newest end draws a down line and a close
// above the highest kept end a reversal up; rising (or before any line), a
// close above the newest end draws an up line and a close below the lowest
// kept end a reversal down. The value is the direction of the newest line,
// yielded on every candle once one was drawn.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_extremes.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ThreeLineBreak {
public:
    static Expected<ThreeLineBreak, IndicatorError> create(std::size_t line_count);

    std::optional<double> update(const Candle& c) {
        const double close = c.close;
        if (ends_.empty()) {
            ends_.push(close);
            return std::nullopt;
        }
        const double last = ends_.newest();
        if (direction_ < 0.0) {
            if (close < last) {
                draw(close, -1.0);
            } else if (close > window_max(ends_)) {
                draw(close, 1.0);
            }
        } else if (close > last) {
            draw(close, 1.0);
        } else if (close < window_min(ends_)) {
            draw(close, -1.0);
        }
        if (direction_ == 0.0) return std::nullopt;
        return direction_;
    }
    std::size_t warmup_period() const { return 2; }

private:
    explicit ThreeLineBreak(std::size_t c) : ends_(c) {}

    // The ring keeps the newest c ends: appending to a full one drops the oldest.
    void draw(double close, double direction) {
        ends_.push(close);
        direction_ = direction;
    }

    RingWindow<double> ends_;
    double direction_ = 0.0;  // 0 until the first line
};

Expected<ThreeLineBreak, IndicatorError> ThreeLineBreak::create(std::size_t line_count) {
    if (auto ok = check_period(line_count); !ok) return unexpected(ok.error());
    return ThreeLineBreak(line_count);
}

IndicatorRow three_line_break_row() {
    return with_first_value(
        make_row<ThreeLineBreak, InputKind::Candle, ParamKind::Usize>(
            "ThreeLineBreak", {3},
            "direction of the newest line of a line-break chart keeping c line ends; nothing until a close "
            "differs from the first"),
        FirstValue::NotBeforeWarmup)
        .with_params({window_param("line count")})
        .with_warmup("2");
}

}  // namespace plenko
