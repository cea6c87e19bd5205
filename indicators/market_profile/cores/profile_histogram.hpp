#pragma once
// The price histogram of a run of candles over B bins. lo is the lowest low,
// hi the highest high and w = (hi − lo)/B; bin i covers [lo + i·w,
// lo + (i + 1)·w). The bin of a price p is (p − lo)/w clamped to [0, B − 1]
// in floating point (NaN to 0) and then truncated; when w is 0 (a flat run,
// or a range so small that the division underflows) every price is in bin 0.
//
// Volume profile: each candle with non-zero volume spreads volume/k over the
// k bins from its low's bin to its high's bin, lowest bin first. TPO
// profile: each candle adds 1 to each of those bins. Candles are added
// oldest to newest, which fixes the summation order and so the bits.
//
// Levels are formed as the bin index converted to a double, 0.5 or 1 added,
// multiplied by w, and lo added last.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "indicators/blocks/growth.hpp"
#include "indicators/blocks/true_range.hpp"
#include "indicators/core/candle.hpp"

namespace plenko {

enum class ProfileKind { Volume, Tpo };

class ProfileHistogram {
public:
    explicit ProfileHistogram(std::size_t bins) : count_(bins) {}

    // Rebuilds the histogram from the candles that for_each visits, oldest
    // first: for_each(f) calls f(const Candle&) for each of them.
    template <class ForEach>
    void build(ForEach&& for_each, ProfileKind kind) {
        if (bins_.size() != count_)
            bins_.assign(count_, 0.0);  // once, on the first full window
        else
            std::fill(bins_.begin(), bins_.end(), 0.0);
        lo_ = std::numeric_limits<double>::quiet_NaN();
        hi_ = std::numeric_limits<double>::quiet_NaN();
        for_each([&](const Candle& c) {
            lo_ = min_keeping_numbers(lo_, c.low);
            hi_ = max_keeping_numbers(hi_, c.high);
        });
        range_ = hi_ - lo_;
        width_ = range_ / static_cast<double>(count_);
        for_each([&](const Candle& c) {
            if (kind == ProfileKind::Volume && c.volume == 0.0) return;
            const std::size_t first = bin_of(c.low);
            const std::size_t last = bin_of(c.high);
            const std::size_t top = last < first ? first : last;
            const double share = kind == ProfileKind::Volume ? c.volume / static_cast<double>(top - first + 1) : 1.0;
            for (std::size_t i = first; i <= top; ++i) bins_[i] = bins_[i] + share;
        });
    }

    std::size_t bin_of(double p) const {
        if (width_ == 0.0) return 0;
        const double t = (p - lo_) / width_;
        if (!(t > 0.0)) return 0;  // NaN too
        const double last = static_cast<double>(count_ - 1);
        if (t >= last) return count_ - 1;
        return static_cast<std::size_t>(t);
    }

    double low() const { return lo_; }
    double high() const { return hi_; }
    double range() const { return range_; }
    double width() const { return width_; }
    std::span<const double> bins() const { return bins_; }

    // Point of control: the bin with the largest content, the lowest on ties.
    std::size_t poc() const {
        std::size_t best = 0;
        for (std::size_t i = 1; i < bins_.size(); ++i) {
            if (bins_[i] > bins_[best]) best = i;
        }
        return best;
    }

    double centre(std::size_t i) const { return (static_cast<double>(i) + 0.5) * width_ + lo_; }
    double lower_edge(std::size_t i) const { return static_cast<double>(i) * width_ + lo_; }
    double upper_edge(std::size_t i) const { return (static_cast<double>(i) + 1.0) * width_ + lo_; }

private:
    std::size_t count_;
    std::vector<double> bins_;
    double lo_ = 0.0;
    double hi_ = 0.0;
    double range_ = 0.0;
    double width_ = 0.0;
};

}  // namespace plenko
