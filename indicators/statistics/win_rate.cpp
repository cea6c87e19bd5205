// Fraction of the last n returns above 0.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Counts how many of the last n inputs are above zero and reports that count as a fraction of n;
// the inputs are used as given, so the caller supplies returns rather than prices.
class WinRate {
public:
    static Expected<WinRate, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit WinRate(std::size_t n);
    void add(double x, double sign);
    RingWindow<double> ring_;
    // Number of values now in the ring that are greater than 0, kept in step with the ring by add
    // on every admit and evict, so it stays within 0..n.
    std::size_t wins_ = 0;
};

WinRate::WinRate(std::size_t n) : ring_(n) {}

Expected<WinRate, IndicatorError> WinRate::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return WinRate(period);
}

// sign = +1 admits x, −1 evicts it.
void WinRate::add(double x, double sign) {
    // Only a strictly positive value counts, so a zero return is never a win and its eviction
    // leaves the count alone.
    if (x > 0.0) wins_ = sign > 0.0 ? wins_ + 1 : wins_ - 1;
}

std::optional<double> WinRate::update(double close) {
    // The value pushed out of a full ring loses its win before the new close is counted, so wins_
    // never counts more than the n values held.
    if (auto gone = ring_.push(close)) add(*gone, -1.0);
    add(close, 1.0);
    if (!ring_.full()) return std::nullopt;
    // For example, with n = 4 and inputs 1, −2, 3, 0.5, wins_ is 3 and the result is 0.75.
    return static_cast<double>(wins_) / static_cast<double>(ring_.length());
}

IndicatorRow win_rate_row() {
    return make_row<WinRate, InputKind::Close, ParamKind::Usize>(
        "WinRate", {20},
        "fraction of the last n returns above 0")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
