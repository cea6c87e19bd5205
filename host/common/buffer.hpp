#pragma once
// Numeric arrays across the boundary through the buffer protocol (no numpy
// C API): one-dimensional, C-contiguous, of 8-byte floats or integers. The
// view is held until the object goes out of scope, which must happen with
// the interpreter lock held.

#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plenko::host {

// Arrays made over foreign bytes (np.frombuffer at an odd offset, a pickled
// buffer) need not be 8-byte aligned, and reading such memory as numbers is
// undefined: a read-only view of 8-byte items is copied once into `copy`, a
// writable one is refused with ValueError. Sets `data` to the memory to use.
inline bool point_at_aligned(const Py_buffer& view, bool writable, const char* what,
                             std::vector<std::uint64_t>& copy, void*& data) {
    if (view.itemsize != 8 || reinterpret_cast<std::uintptr_t>(view.buf) % 8 == 0) {
        data = view.buf;
        return true;
    }
    if (writable) {
        PyErr_Format(PyExc_ValueError, "%s must be aligned to 8 bytes", what);
        return false;
    }
    copy.resize(static_cast<std::size_t>(view.len) / 8);
    std::memcpy(copy.data(), view.buf, static_cast<std::size_t>(view.len));
    data = copy.data();
    return true;
}

class HeldBuffer {
public:
    enum class Kind { F64, I64 };

    HeldBuffer() = default;
    HeldBuffer(const HeldBuffer&) = delete;
    HeldBuffer& operator=(const HeldBuffer&) = delete;
    ~HeldBuffer() { release(); }

    // False with TypeError ("<what> must be a one-dimensional float64 array")
    // set when `obj` is not such a buffer.
    bool acquire(PyObject* obj, const char* what, Kind kind, bool writable) {
        release();
        int flags = PyBUF_C_CONTIGUOUS | PyBUF_FORMAT;
        if (writable) flags |= PyBUF_WRITABLE;
        if (PyObject_GetBuffer(obj, &view_, flags) < 0) return false;
        held_ = true;
        const char* fmt = view_.format != nullptr ? view_.format : "B";
        if (*fmt == '<' || *fmt == '=' || *fmt == '@') ++fmt;
        bool ok = view_.itemsize == 8 && view_.ndim == 1;
        if (kind == Kind::F64) ok = ok && std::strcmp(fmt, "d") == 0;
        if (kind == Kind::I64) ok = ok && (std::strcmp(fmt, "q") == 0 || std::strcmp(fmt, "l") == 0);
        if (!ok) {
            PyErr_Format(PyExc_TypeError, "%s must be a one-dimensional %s array", what,
                         kind == Kind::F64 ? "float64" : "int64");
            release();
            return false;
        }
        if (!point_at_aligned(view_, writable, what, aligned_, data_)) {
            release();
            return false;
        }
        return true;
    }

    // Holds `obj` when it is not None; an absent buffer reads as null.
    bool acquire_optional(PyObject* obj, const char* what, Kind kind, bool writable) {
        return obj == Py_None || acquire(obj, what, kind, writable);
    }

    bool held() const { return held_; }
    std::size_t size() const { return held_ ? static_cast<std::size_t>(view_.len / 8) : 0; }
    const double* f64() const { return held_ ? static_cast<const double*>(data_) : nullptr; }
    double* f64_mut() const { return held_ ? static_cast<double*>(data_) : nullptr; }
    const std::int64_t* i64() const { return held_ ? static_cast<const std::int64_t*>(data_) : nullptr; }
    std::int64_t* i64_mut() const { return held_ ? static_cast<std::int64_t*>(data_) : nullptr; }

    void release() {
        if (held_) PyBuffer_Release(&view_);
        held_ = false;
        data_ = nullptr;
    }

private:
    Py_buffer view_{};
    void* data_ = nullptr;
    std::vector<std::uint64_t> aligned_;  // the copy of a misaligned read-only view
    bool held_ = false;
};

}  // namespace plenko::host
