#pragma once
// Python's signal handlers during long native work: Ctrl-C (SIGINT, whose
// handler raises KeyboardInterrupt) and any handler of the user's take
// effect within tens of milliseconds instead of when the work ends.
//
// A SignalCheck hands the engine an Interrupt whose check runs the pending
// handlers (PyErr_CheckSignals; they run only on the main thread). Work
// that holds the interpreter lock runs them directly; work that let the
// lock go (Py_BEGIN_ALLOW_THREADS) takes it back for the moment of the check.
// When a handler raises, the work is told to stop and the exception stays
// pending: once the work has returned (and the lock is held again), a
// function whose raised() is true returns nullptr to propagate it.
//
//     SignalCheck signals(/*holds_gil=*/true);
//     for (...) { if (signals.interrupt().poll()) break; ... }   // cheap per step
//     if (signals.raised()) return nullptr;
//
// Threads other than the calling one only read interrupt().stopped().

#include "plenko-core/commands/interrupt.hpp"

namespace plenko::host {

class SignalCheck {
public:
    explicit SignalCheck(bool holds_gil) : holds_gil_(holds_gil), interrupt_(&SignalCheck::check, this) {}
    SignalCheck(const SignalCheck&) = delete;
    SignalCheck& operator=(const SignalCheck&) = delete;

    Interrupt& interrupt() { return interrupt_; }
    // A handler raised: its exception is pending on this thread.
    bool raised() const { return raised_; }

private:
    static bool check(void* self);
    bool holds_gil_;
    bool raised_ = false;
    Interrupt interrupt_;
};

}  // namespace plenko::host
