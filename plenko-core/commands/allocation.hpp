#pragma once
// Big allocations that fail as a value the user can read: an
// AllocationFailure says how many bytes were asked for and what for, and a
// command turns it into "data: cannot allocate {N} bytes for {what}" with
// the engine's state unchanged (the Python classes raise MemoryError with
// the same text). Derived from std::bad_alloc, so code that only knows that
// type still treats it as what it is.

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace plenko {

class AllocationFailure : public std::bad_alloc {
public:
    AllocationFailure(std::size_t bytes, const char* purpose) : bytes_(bytes), purpose_(purpose) {}
    std::size_t bytes() const { return bytes_; }
    const char* purpose() const { return purpose_; }
    const char* what() const noexcept override { return "cannot allocate memory"; }
    // "cannot allocate {N} bytes for {purpose}"
    std::string message() const;

private:
    std::size_t bytes_;
    const char* purpose_;
};

// n * size, or the largest size_t when that overflows.
inline std::size_t bytes_of(std::size_t n, std::size_t size) {
    return n > std::numeric_limits<std::size_t>::max() / size ? std::numeric_limits<std::size_t>::max() : n * size;
}

// Reserves room for n elements, or throws AllocationFailure.
template <class T>
void reserve_for(std::vector<T>& v, std::size_t n, const char* purpose) {
    try {
        v.reserve(n);
    } catch (const std::bad_alloc&) {
        throw AllocationFailure(bytes_of(n, sizeof(T)), purpose);
    } catch (const std::length_error&) {
        throw AllocationFailure(bytes_of(n, sizeof(T)), purpose);
    }
}

// v.assign(n, value), or throws AllocationFailure.
template <class T>
void assign_for(std::vector<T>& v, std::size_t n, const T& value, const char* purpose) {
    reserve_for(v, n, purpose);
    v.assign(n, value);
}

// n doubles whose values the caller writes, or throws AllocationFailure.
std::unique_ptr<double[]> doubles_for(std::size_t n, const char* purpose);

}  // namespace plenko
