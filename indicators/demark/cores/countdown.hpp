#pragma once
// The countdown machinery behind TdCountdown, TdSequential and TdCombo.
// A ring holds the last max(a, b) + 1 candles (its length saturates, so a
// huge lookback simply never fills); once max(a, b) candles precede the
// current one, each candle runs the setup counter against the close a bars
// ago, sets the direction from a completed setup (buy first), and, when the
// direction changes (also from none), clears both countdowns and the rule's
// memory. With a direction set, the countdown of that direction grows by one
// on a candle the rule qualifies, up to the countdown length M, where it
// stays until the next change of direction.

#include <algorithm>
#include <cstddef>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/core/candle.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/demark/cores/setup_counter.hpp"

namespace plenko {

enum class TdDirection { None, Buy, Sell };

// What a countdown rule reads of an earlier candle.
struct TdBar {
    double high;
    double low;
    double close;
};

// A countdown rule provides
//   bool qualifies(TdDirection d, const Candle& now, const TdBar& b_ago, const TdBar& previous,
//                  std::size_t count, std::size_t m) const;   // count < m is checked before
//   void counted(const Candle& now, std::size_t new_count, std::size_t m);
//   void clear();                                              // on a change of direction
template <class Rule>
class CountdownCore {
public:
    CountdownCore(std::size_t a, std::size_t setup_length, std::size_t b, std::size_t countdown_length)
        : bars_(sat_add(std::max(a, b), 1)), setup_(setup_length), a_(a), b_(b), m_(countdown_length) {}

    // Runs one candle; false while fewer than max(a, b) candles precede it.
    bool update(const Candle& c) {
        bars_.push({c.high, c.low, c.close});
        if (!bars_.full()) return false;
        const std::size_t now = bars_.size() - 1;
        setup_.step(c.close, bars_[now - a_].close);
        TdDirection direction = direction_;
        if (setup_.buy_complete()) {
            direction = TdDirection::Buy;
        } else if (setup_.sell_complete()) {
            direction = TdDirection::Sell;
        }
        if (direction != direction_) {
            direction_ = direction;
            buy_ = 0;
            sell_ = 0;
            rule_.clear();
        }
        if (direction_ != TdDirection::None) {
            std::size_t& count = direction_ == TdDirection::Buy ? buy_ : sell_;
            if (count < m_ && rule_.qualifies(direction_, c, bars_[now - b_], bars_[now - 1], count, m_)) {
                ++count;
                rule_.counted(c, count, m_);
            }
        }
        return true;
    }

    std::size_t warmup_period() const { return bars_.length(); }
    // +buy countdown, −sell countdown, 0 without a direction.
    double countdown() const {
        if (direction_ == TdDirection::Buy) return static_cast<double>(buy_);
        if (direction_ == TdDirection::Sell) return negated_count(sell_);
        return 0.0;
    }
    double direction() const {
        if (direction_ == TdDirection::Buy) return 1.0;
        if (direction_ == TdDirection::Sell) return -1.0;
        return 0.0;
    }
    const SetupCounter& setup() const { return setup_; }

private:
    RingWindow<TdBar> bars_;  // the current candle is the newest
    SetupCounter setup_;
    std::size_t a_;
    std::size_t b_;
    std::size_t m_;
    TdDirection direction_ = TdDirection::None;
    std::size_t buy_ = 0;
    std::size_t sell_ = 0;
    Rule rule_;
};

// The sequential countdown: the close at or beyond the low (buy) or high
// (sell) of the candle b bars ago. The close of countdown bar M − 5 is
// remembered (only when M ≥ 6), and the bar that would complete the count
// must reach it with its low (buy) or high (sell); while none is
// remembered the last bar needs no such check.
class SequentialRule {
public:
    bool qualifies(TdDirection d, const Candle& now, const TdBar& b_ago, const TdBar&, std::size_t count,
                   std::size_t m) const {
        const bool last = count + 1 >= m;
        if (d == TdDirection::Buy) {
            return now.close <= b_ago.low && (!last || !has_bar8_ || now.low <= bar8_close_);
        }
        return now.close >= b_ago.high && (!last || !has_bar8_ || now.high >= bar8_close_);
    }
    void counted(const Candle& now, std::size_t new_count, std::size_t m) {
        if (m >= 6 && new_count == m - 5) {
            bar8_close_ = now.close;
            has_bar8_ = true;
        }
    }
    void clear() { has_bar8_ = false; }

private:
    double bar8_close_ = 0.0;
    bool has_bar8_ = false;
};

// The combo countdown: beyond the previous close, at or beyond the low
// (buy) or high (sell) of the candle b bars ago, and at or beyond the
// previous candle's low (buy) or high (sell).
struct ComboRule {
    bool qualifies(TdDirection d, const Candle& now, const TdBar& b_ago, const TdBar& previous, std::size_t,
                   std::size_t) const {
        if (d == TdDirection::Buy) {
            return now.close < previous.close && now.close <= b_ago.low && now.low <= previous.low;
        }
        return now.close > previous.close && now.close >= b_ago.high && now.high >= previous.high;
    }
    void counted(const Candle&, std::size_t, std::size_t) {}
    void clear() {}
};

}  // namespace plenko
