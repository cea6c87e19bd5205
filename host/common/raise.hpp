#pragma once
// Raising Python exceptions from C++ text.

#include <Python.h>

#include <string_view>

namespace plenko::host {

// Raises `type` with `message` as its single (str) argument.
void raise_text(PyObject* type, std::string_view message);

inline void raise_value_error(std::string_view message) { raise_text(PyExc_ValueError, message); }

// Adds `note` to the pending exception through its `add_note` method. The
// pending exception stays the one that is raised: a missing `add_note` or a
// failing call leaves it without the note.
void add_note_to_pending(const char* note);

}  // namespace plenko::host
