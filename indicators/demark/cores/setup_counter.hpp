#pragma once
// The DeMark setup counter. Each close is compared with the close a bars
// earlier: a lower close extends the buy count B (up to the setup length L)
// and clears the sell count S, a higher close does the opposite, an equal
// close clears both. A setup is complete while its count stands at L. Buy is
// the side of falling prices and is reported with +, sell with −.

#include <cstddef>

namespace plenko {

// −count as a float, +0.0 (never −0.0) for a count of 0.
inline double negated_count(std::size_t count) { return count == 0 ? 0.0 : -static_cast<double>(count); }

class SetupCounter {
public:
    explicit SetupCounter(std::size_t length) : length_(length) {}

    void step(double close, double close_a_ago) {
        if (close < close_a_ago) {
            buy_ = buy_ < length_ ? buy_ + 1 : length_;
            sell_ = 0;
        } else if (close > close_a_ago) {
            sell_ = sell_ < length_ ? sell_ + 1 : length_;
            buy_ = 0;
        } else {
            buy_ = 0;
            sell_ = 0;
        }
    }

    bool buy_complete() const { return buy_ == length_; }
    bool sell_complete() const { return sell_ == length_; }
    // +B when B > 0, otherwise −S (0 when both are 0).
    double signed_count() const { return buy_ > 0 ? static_cast<double>(buy_) : negated_count(sell_); }

private:
    std::size_t length_;
    std::size_t buy_ = 0;
    std::size_t sell_ = 0;
};

}  // namespace plenko
