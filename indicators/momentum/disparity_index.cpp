// DisparityIndex: the percent distance of the close from its simple average, 100·(close − SMA_n)/SMA_n; 0 when
// the average is 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/momentum/cores/maybe.hpp"
#include "indicators/momentum/cores/window_sum.hpp"

namespace plenko {

class DisparityIndex {
public:
    static Expected<DisparityIndex, IndicatorError> create(std::size_t period) {
        if (auto ok = check_period(period); !ok) return unexpected(ok.error());
        return DisparityIndex(period);
    }

    std::optional<double> update(double close) {
        const Maybe mean = average_.update(close);
        if (!mean.has) return std::nullopt;
        if (mean.value == 0.0) return 0.0;
        return 100.0 * (close - mean.value) / mean.value;
    }
    std::size_t warmup_period() const { return average_.length(); }

private:
    explicit DisparityIndex(std::size_t n) : average_(n) {}
    WindowSum average_;  // exactly 0 over a window of zero closes
};

IndicatorRow disparity_index_row() {
    return make_row<DisparityIndex, InputKind::Close, ParamKind::Usize>(
        "DisparityIndex", {14}, "100·(close − SMA(n))/SMA(n); 0 when the average is 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
