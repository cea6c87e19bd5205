// NakedPoc: the candles are cut into consecutive blocks of n; each completed
// block's volume point of control (its bin centre over B bins) is
// remembered until a candle's range reaches it. Every candle first removes
// the remembered levels within its [low, high], then joins the current
// block. From the first completed block on, the value is the remembered
// level nearest to the close (the earliest on ties), or the close itself
// when none remains.

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "indicators/blocks/growth.hpp"
#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/market_profile/cores/profile_checks.hpp"
#include "indicators/market_profile/cores/profile_histogram.hpp"

namespace plenko {

class NakedPoc {
public:
    static Expected<NakedPoc, IndicatorError> create(std::size_t block, std::size_t bins);

    std::optional<double> update(const Candle& candle);
    std::size_t warmup_period() const { return block_length_; }

private:
    NakedPoc(std::size_t block, std::size_t bins) : block_length_(block), histogram_(bins) {}

    std::size_t block_length_;
    std::vector<Candle> block_;   // the current block, grown with the candles
    std::vector<double> levels_;  // remembered POCs, oldest first
    ProfileHistogram histogram_;
    bool has_block_ = false;      // a block has completed
};

Expected<NakedPoc, IndicatorError> NakedPoc::create(std::size_t block, std::size_t bins) {
    if (auto ok = check_window_and_bins(block, bins); !ok) return unexpected(ok.error());
    if (auto ok = check_bin_bound(bins); !ok) return unexpected(ok.error());
    return NakedPoc(block, bins);
}

std::optional<double> NakedPoc::update(const Candle& candle) {
    std::erase_if(levels_, [&](double level) { return level >= candle.low && level <= candle.high; });
    detail::reserve_one_more(block_, block_length_);
    block_.push_back(candle);
    if (block_.size() == block_length_) {
        histogram_.build(
            [&](auto&& f) {
                for (const Candle& c : block_) f(c);
            },
            ProfileKind::Volume);
        levels_.push_back(histogram_.centre(histogram_.poc()));
        block_.clear();
        has_block_ = true;
    }
    if (!has_block_) return std::nullopt;
    if (levels_.empty()) return candle.close;
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < levels_.size(); ++i) {
        if (std::fabs(levels_[i] - candle.close) < std::fabs(levels_[nearest] - candle.close)) nearest = i;
    }
    return levels_[nearest];
}

IndicatorRow naked_poc_row() {
    return make_row<NakedPoc, InputKind::Candle, ParamKind::Usize, ParamKind::Usize>(
        "NakedPoc", {20, 24},
        "nearest not yet revisited volume point of control of the completed n-candle blocks, else the close")
        .with_params({count_param("block length", "n"), window_param("bins", "B")})
        .with_warmup("n")
        .reads_volume();
}

}  // namespace plenko
