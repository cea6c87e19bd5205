#pragma once
// The window test shared by DumplingTop and FryPanBottom: over the last n
// closes, the extreme (largest for a top, smallest for a bottom; its first
// occurrence wins ties) lies at a position j with n/4 ≤ j < n − n/4
// (integer division; 0 the oldest), and the newest close is back on the
// near side of both the oldest close and the extreme. The signal is −1 for
// a top, +1 for a bottom, else 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"

namespace plenko {

enum class Turn { Top, Bottom };

template <Turn T>
class RoundingTurn {
public:
    explicit RoundingTurn(std::size_t n) : closes_(n) {}

    std::optional<double> update(double close) {
        closes_.push(close);
        if (!closes_.full()) return std::nullopt;
        const std::size_t n = closes_.length();
        const double first = closes_.oldest();
        double m = first;
        std::size_t j = 0;
        std::size_t k = 0;
        closes_.for_each([&](double v) {
            if (T == Turn::Top ? v > m : v < m) {  // strict: the first occurrence stays
                m = v;
                j = k;
            }
            k += 1;
        });
        const std::size_t quarter = n / 4;
        const bool middle = quarter <= j && j < n - quarter;
        if constexpr (T == Turn::Top) {
            return close < first && close < m && middle ? -1.0 : 0.0;
        } else {
            return close > first && close > m && middle ? 1.0 : 0.0;
        }
    }

    std::size_t length() const { return closes_.length(); }

private:
    RingWindow<double> closes_;
};

}  // namespace plenko
