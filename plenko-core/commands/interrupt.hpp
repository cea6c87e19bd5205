#pragma once
// Stopping long work at the caller's request (Ctrl-C). The engine never sees
// the interpreter: the host hands in a check that runs pending signal
// handlers and says whether one of them asked to stop. The thread that
// called in polls often and asks the host every few milliseconds; every
// other thread (the scoring workers) only reads the shared flag.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace plenko {

class Interrupt {
public:
    // true: stop the work (the host has its reason, e.g. a raised exception).
    using Check = bool (*)(void* context);

    Interrupt() = default;  // never stops
    Interrupt(Check check, void* context) : check_(check), context_(context) {}
    Interrupt(const Interrupt&) = delete;
    Interrupt& operator=(const Interrupt&) = delete;

    bool stopped() const { return stop_.load(std::memory_order_relaxed); }
    // Whether anyone can stop the work (else polling is pointless).
    bool active() const { return check_ != nullptr; }

    // On the calling thread only: cheap most of the time; asks the host once
    // kEvery has passed since it last asked. Returns stopped().
    bool poll() {
        if (check_ == nullptr) return stopped();
        if (--countdown_ > 0) return stopped();
        return poll_now();
    }
    // Asks the host now if kEvery has passed (calling thread only).
    bool poll_now();

    void request_stop() { stop_.store(true, std::memory_order_relaxed); }

    // How often the host is asked while work runs on the calling thread.
    static constexpr std::chrono::milliseconds kEvery{20};

private:
    using Clock = std::chrono::steady_clock;
    Check check_ = nullptr;
    void* context_ = nullptr;
    std::atomic<bool> stop_{false};
    // Polls between clock readings, adapted so that readings come roughly
    // every millisecond whatever a poll's work costs.
    std::uint32_t stride_ = 1;
    std::uint32_t countdown_ = 1;
    Clock::time_point last_read_ = Clock::now();
    Clock::time_point last_asked_ = last_read_;
};

// The interrupt of work that cannot be interrupted.
Interrupt& never_interrupted();

}  // namespace plenko
