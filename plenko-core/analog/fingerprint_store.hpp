#pragma once
// The fingerprints of an analog index, `dim` values each, back to back:
// either owned and growable, or a read-only view of memory kept by someone
// else (a mapped file) until the first change, which copies it.
//
// The owned block comes from malloc and grows with realloc: a large block is
// a private mapping, which glibc moves with mremap instead of copying, so
// growing a big index one fingerprint at a time stays cheap.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace plenko {

class FingerprintStore {
public:
    explicit FingerprintStore(std::size_t dim = 0) : dim_(dim) {}

    const double* data() const { return view_ != nullptr ? view_ : owned_.get(); }
    const double* at(std::size_t n) const { return data() + n * dim_; }
    std::size_t count() const { return count_; }
    std::size_t dim() const { return dim_; }
    bool is_view() const { return view_ != nullptr; }

    // Drops everything and makes room for exactly `count` fingerprints (and
    // `spare` more before growing again), whose values the caller writes.
    double* assign(std::size_t count, std::size_t spare) {
        view_ = nullptr;
        count_ = 0;
        reserve(count + spare, false);
        count_ = count;
        return owned_.get();
    }

    // One more fingerprint at the end; its values are the caller's to write.
    double* push() {
        if (view_ != nullptr || count_ == capacity_) reserve(count_ + count_ / 2 + 64, true);
        return owned_.get() + (count_++) * dim_;
    }

    // Refers to `count` fingerprints the caller keeps alive and unchanged.
    void assign_view(const double* values, std::size_t count) {
        owned_.reset();
        capacity_ = 0;
        view_ = values;
        count_ = count;
    }

private:
    struct Free {
        void operator()(double* p) const { std::free(p); }
    };

    // Capacity for `capacity` fingerprints, keeping the first count_ when
    // `keep` (copied out of a view).
    void reserve(std::size_t capacity, bool keep) {
        const std::size_t bytes = capacity * dim_ * sizeof(double);
        if (view_ != nullptr || !keep) {
            std::unique_ptr<double, Free> fresh(static_cast<double*>(std::malloc(bytes == 0 ? 1 : bytes)));
            if (!fresh) throw std::bad_alloc();
            if (keep && count_ > 0) std::memcpy(fresh.get(), data(), count_ * dim_ * sizeof(double));
            owned_ = std::move(fresh);
            view_ = nullptr;
        } else {
            void* grown = std::realloc(owned_.get(), bytes == 0 ? 1 : bytes);
            if (grown == nullptr) throw std::bad_alloc();
            (void)owned_.release();
            owned_.reset(static_cast<double*>(grown));
        }
        capacity_ = capacity;
    }

    std::size_t dim_;
    std::unique_ptr<double, Free> owned_;
    const double* view_ = nullptr;
    std::size_t count_ = 0;
    std::size_t capacity_ = 0;  // of owned_, in fingerprints
};

}  // namespace plenko
