// ZigZag: swing pivots at a threshold t (a fraction). An up run extends its
// extreme on a higher high; otherwise a low at or below (1 − t)·extreme
// confirms the top (swing = extreme, direction −1) and starts a down run at
// that low. A down run mirrors it with (1 + t)·extreme. Only the bars that
// confirm a pivot yield; the first candle starts an up run at its high.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class ZigZag {
public:
    static constexpr std::array<std::string_view, 2> field_names{"swing", "direction"};

    static Expected<ZigZag, IndicatorError> create(double threshold);

    std::optional<double> update(const Candle& c) {
        if (!started_) {
            started_ = true;
            extreme_ = c.high;
            return std::nullopt;
        }
        if (up_) {
            if (c.high > extreme_) {
                extreme_ = c.high;
                return std::nullopt;
            }
            if (!(c.low <= below_ * extreme_)) return std::nullopt;
            out_ = {extreme_, -1.0};
            up_ = false;
            extreme_ = c.low;
            return out_[0];
        }
        if (c.low < extreme_) {
            extreme_ = c.low;
            return std::nullopt;
        }
        if (!(c.high >= above_ * extreme_)) return std::nullopt;
        out_ = {extreme_, 1.0};
        up_ = true;
        extreme_ = c.high;
        return out_[0];
    }
    std::size_t warmup_period() const { return 2; }
    std::span<const double> field_values() const { return out_; }

private:
    explicit ZigZag(double t) : below_(1.0 - t), above_(1.0 + t) {}

    double below_;  // 1 − t
    double above_;  // 1 + t
    bool started_ = false;
    bool up_ = true;
    double extreme_ = 0.0;
    std::array<double, 2> out_{NAN, NAN};
};

Expected<ZigZag, IndicatorError> ZigZag::create(double threshold) {
    if (!(std::isfinite(threshold) && threshold > 0.0 && threshold < 1.0)) {
        return unexpected(IndicatorError::invalid_period("ZigZag threshold must be a finite fraction in (0, 1)"));
    }
    return ZigZag(threshold);
}

IndicatorRow zig_zag_row() {
    return with_first_value(
        make_row<ZigZag, InputKind::Candle, ParamKind::F64>(
            "ZigZag", {0.05},
            "swing pivots confirmed by a move of the threshold fraction against the run's extreme; yields "
            "swing and direction only on confirming bars"),
        FirstValue::NotBeforeBar2)
        .with_params({number_param("threshold", "threshold").above(0).below(1)})
        .with_warmup("2");
}

}  // namespace plenko
