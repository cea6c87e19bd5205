// MedianMa: median of the last n closes (sorted window in IEEE total order;
// even n takes the overflow-safe midpoint of the two middle values).

#include <cstddef>
#include <optional>

#include "indicators/blocks/sorted_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class MedianMa {
public:
    static Expected<MedianMa, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close) {
        window_.update(close);
        if (!window_.full()) return std::nullopt;
        return window_.median();
    }
    std::size_t warmup_period() const { return window_.length(); }

private:
    explicit MedianMa(std::size_t n) : window_(n) {}
    SortedWindow window_;
};

Expected<MedianMa, IndicatorError> MedianMa::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return MedianMa(period);
}

IndicatorRow median_ma_row() {
    return make_row<MedianMa, InputKind::Close, ParamKind::Usize>(
        "MedianMa", {20},
        "median of the last n closes")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
