// Nvi: negative volume index. From 1000, moved by the close's relative
// change on candles whose volume fell from the previous candle's.

#include <cstddef>
#include <optional>

#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/volume/cores/volume_index.hpp"

namespace plenko {

class Nvi {
public:
    static Expected<Nvi, IndicatorError> create() { return Nvi{}; }

    std::optional<double> update(const Candle& c) { return core_.update(c); }
    std::size_t warmup_period() const { return core_.warmup_period(); }

private:
    VolumeIndexCore<VolumeMove::Falling> core_;
};

IndicatorRow nvi_row() {
    return make_row<Nvi, InputKind::Candle>(
        "Nvi", {}, "from 1000: index += index * (close - prev close)/prev close on candles of falling volume")
        .with_warmup("1")
        .reads_volume();
}

}  // namespace plenko
