#pragma once
// The negative and positive volume indices: an index from 1000 that moves by
// the close's relative change, index ← index + index · (close − pc) / pc,
// only on candles whose volume fell (negative) or rose (positive) from the
// previous candle's and whose previous close is not 0. Every candle yields
// the index, the first one (1000) included.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"

namespace plenko {

enum class VolumeMove { Falling, Rising };

template <VolumeMove Move>
class VolumeIndexCore {
public:
    std::optional<double> update(const Candle& c) {
        if (has_previous_ && moved(c.volume) && previous_close_ != 0.0) {
            index_ = index_ + index_ * (c.close - previous_close_) / previous_close_;
        }
        previous_close_ = c.close;
        previous_volume_ = c.volume;
        has_previous_ = true;
        return index_;
    }
    std::size_t warmup_period() const { return 1; }

private:
    bool moved(double volume) const {
        if constexpr (Move == VolumeMove::Falling)
            return volume < previous_volume_;
        else
            return volume > previous_volume_;
    }

    double index_ = 1000.0;
    double previous_close_ = 0.0;
    double previous_volume_ = 0.0;
    bool has_previous_ = false;
};

}  // namespace plenko
