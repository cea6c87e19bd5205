#pragma once
// The DeMark projection sum X of one candle, behind TdRangeProjection and
// DemarkPivots: close + (2·low + high) after a falling candle (open above
// close), close + (2·high + low) after a rising one, and
// high + low + 2·close when open equals close.

#include "indicators/core/candle.hpp"

namespace plenko {

inline double demark_projection_sum(const Candle& c) {
    if (c.open > c.close) return c.close + (2.0 * c.low + c.high);
    if (c.open < c.close) return c.close + (2.0 * c.high + c.low);
    return c.high + c.low + 2.0 * c.close;
}

}  // namespace plenko
