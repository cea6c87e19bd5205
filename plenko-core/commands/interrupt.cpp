#include "plenko-core/commands/interrupt.hpp"

namespace plenko {

bool Interrupt::poll_now() {
    if (check_ == nullptr || stopped()) return stopped();
    const Clock::time_point now = Clock::now();
    // Aim at about one clock reading per millisecond.
    const auto since_read = now - last_read_;
    if (since_read < std::chrono::microseconds(500) && stride_ < (1u << 20))
        stride_ *= 2;
    else if (since_read > std::chrono::milliseconds(2) && stride_ > 1)
        stride_ /= 2;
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
