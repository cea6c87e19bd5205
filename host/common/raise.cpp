/*
 * raise_text sets an exception whose single argument is the message as a str. add_note_to_pending
 * takes the pending exception out, normalises it into an instance and reattaches its traceback. It
 * then calls the instance's add_note and restores it, so a failure while noting is cleared rather
 * than replacing the original error.
 */
#include "host/common/raise.hpp"

namespace plenko::host {

namespace {

void call_add_note(PyObject* exc, const char* note) {
    PyObject* method = PyObject_GetAttrString(exc, "add_note");
    if (method == nullptr) {
        // Interpreters without exception notes: the exception goes out bare.
        PyErr_Clear();
        return;
    }
    PyObject* args = Py_BuildValue("(s)", note);
    PyObject* result = args != nullptr ? PyObject_Call(method, args, nullptr) : nullptr;
    // Clears the error from a failed add_note; the original exception was fetched beforehand and
    // comes back in add_note_to_pending.
    if (result == nullptr) PyErr_Clear();
    Py_DecRef(result);
    Py_DecRef(args);
    Py_DecRef(method);
}

}  // namespace

void raise_text(PyObject* type, std::string_view message) {
    PyObject* text = PyUnicode_FromStringAndSize(message.data(), static_cast<Py_ssize_t>(message.size()));
    // On failure the error from building the str stays pending instead of `type`.
    if (text == nullptr) return;
    PyErr_SetObject(type, text);
    Py_DecRef(text);
}

void add_note_to_pending(const char* note) {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    if (type == nullptr) return;
    // A lazily raised exception may be held as a type with a raw value; normalising makes `value`
    // an instance that has add_note.
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value != nullptr) {
        if (traceback != nullptr) PyException_SetTraceback(value, traceback);
        call_add_note(value, note);
    }
    PyErr_Restore(type, value, traceback);
}

}  // namespace plenko::host
