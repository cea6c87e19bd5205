#include "host/engine/panic.hpp"

#include "host/common/raise.hpp"

#include <cstdio>
#include <cstdlib>

namespace plenko::host {
namespace {

// One panic type per process; module objects created later share it so that
// `except` clauses written against one import keep working after a reload.
PyObject* g_panic_type = nullptr;

constexpr const char* kPanicDoc =
    "Raised when the native module detects a broken invariant, such as a\n"
    "Plenko instance used from a thread other than the one that created it.\n"
    "\n"
    "It derives from BaseException, so `except Exception` does not swallow it.";

}  // namespace

bool ensure_panic_type() {
    if (g_panic_type != nullptr) return true;
    g_panic_type = PyErr_NewExceptionWithDoc("tarsel_plenko.PanicException", kPanicDoc, PyExc_BaseException, nullptr);
    return g_panic_type != nullptr;
}

PyObject* panic_type() { return g_panic_type; }

void abort_out_of_memory() noexcept {
    std::fputs("tarsel_plenko._tarsel_plenko: memory allocation failed, aborting\n", stderr);
    std::fflush(stderr);
    std::abort();
}

void raise_panic(std::string_view message) {
    std::fprintf(stderr, "panic in tarsel_plenko._tarsel_plenko:\n%.*s\n", static_cast<int>(message.size()),
                 message.data());
    std::fflush(stderr);
    if (!ensure_panic_type()) return;
    raise_text(g_panic_type, message);
}

}  // namespace plenko::host
