#include "plenko-core/commands/interrupt.hpp"

#include <algorithm>

namespace plenko {

bool Interrupt::poll_now() {
    if (check_ == nullptr || stopped()) return stopped();
    const Clock::time_point now = Clock::now();
    // Aim at about one clock reading per millisecond. Only poll()'s own
    // readings (its countdown ran out: stride_ polls took since_read) adapt
    // the stride; a direct call says nothing of what a poll costs. When
    // polls turn slow the stride drops at once, not by halves.
    const auto since_read = now - last_read_;
    if (countdown_ == 0) {
        if (since_read < std::chrono::microseconds(500) && stride_ < (1u << 20)) {
            stride_ *= 2;
        } else if (since_read > std::chrono::milliseconds(2)) {
            const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since_read).count();
            stride_ = std::max<std::uint32_t>(
                1, static_cast<std::uint32_t>(std::uint64_t{stride_} * 1000 / static_cast<std::uint64_t>(micros)));
        }
    }
    countdown_ = stride_;
    last_read_ = now;
    if (now - last_asked_ < kEvery) return false;
    last_asked_ = now;
    if (check_(context_)) request_stop();
    return stopped();
}

Interrupt& never_interrupted() {
    // Never stopped: nobody requests it (thread-safe to share: only read).
    static Interrupt none;
    return none;
}

}  // namespace plenko
