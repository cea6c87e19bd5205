// RenkoTrailingStop: an anchor on brick levels of size b and a side; the
// first close is the anchor, yielding anchor − b. Up: a close below anchor −
// b turns down with anchor = close (yield close + b), else the anchor moves
// up by k·b for k = floor((close − anchor)/b) ≥ 1 (yield anchor − b). Down
// mirrors it.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class RenkoTrailingStop {
public:
    static Expected<RenkoTrailingStop, IndicatorError> create(double brick);

    std::optional<double> update(double close) {
        if (!started_) {
            started_ = true;
            anchor_ = close;
            return anchor_ - brick_;
        }
        if (up_) {
            if (close < anchor_ - brick_) {
                up_ = false;
                anchor_ = close;
                return close + brick_;
            }
            const double k = std::floor((close - anchor_) / brick_);
            if (k >= 1.0) anchor_ = anchor_ + k * brick_;
            return anchor_ - brick_;
        }
        if (close > anchor_ + brick_) {
            up_ = true;
            anchor_ = close;
            return close - brick_;
        }
        const double k = std::floor((anchor_ - close) / brick_);
        if (k >= 1.0) anchor_ = anchor_ - k * brick_;
        return anchor_ + brick_;
    }
    std::size_t warmup_period() const { return 1; }

private:
    explicit RenkoTrailingStop(double brick) : brick_(brick) {}

    double brick_;
    bool started_ = false;
    bool up_ = true;
    double anchor_ = 0.0;
};

Expected<RenkoTrailingStop, IndicatorError> RenkoTrailingStop::create(double brick) {
    if (!(std::isfinite(brick) && brick > 0.0)) return unexpected(IndicatorError::zero_multiplier());
    return RenkoTrailingStop(brick);
}

IndicatorRow renko_trailing_stop_row() {
    return make_row<RenkoTrailingStop, InputKind::Close, ParamKind::F64>(
        "RenkoTrailingStop", {1},
        "one brick behind an anchor that moves in whole bricks with the close; a close more than a brick "
        "against it turns the side")
        .with_params({number_param("brick size").above(0)})
        .with_warmup("1");
}

}  // namespace plenko
