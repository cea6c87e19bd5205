#pragma once
// The panic exception of the engine module and the out-of-memory exit.

#include <Python.h>

#include <string_view>

namespace plenko::host {

// Creates `tarsel_plenko.PanicException` on first use; later calls reuse it.
// The type lives for the rest of the process. Returns false with a Python
// exception set if it cannot be created.
bool ensure_panic_type();

// The panic type (borrowed); valid once ensure_panic_type() succeeded.
PyObject* panic_type();

// Writes a panic report to the process's standard error and raises the panic
// exception with `message` as its single argument.
void raise_panic(std::string_view message);

// Memory exhaustion has no recovery path: report it and end the process.
[[noreturn]] void abort_out_of_memory() noexcept;

}  // namespace plenko::host
