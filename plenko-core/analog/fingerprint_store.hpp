#pragma once
// The fingerprints of an analog index, `dim` values each, back to back:
// either owned and growable (a BigBlock), or a read-only view of memory kept
// by someone else (a mapped file) until the first change, which copies it.

#include <cstddef>
#include <cstring>

#include "plenko-core/analog/big_block.hpp"
#include "plenko-core/commands/allocation.hpp"

namespace plenko {

class FingerprintStore {
public:
    explicit FingerprintStore(std::size_t dim = 0) : dim_(dim) {}

    const double* data() const { return view_ != nullptr ? view_ : owned(); }
    const double* at(std::size_t n) const { return data() + n * dim_; }
    std::size_t count() const { return count_; }
    std::size_t dim() const { return dim_; }
    bool is_view() const { return view_ != nullptr; }

    // Drops everything and makes room for exactly `count` fingerprints (and
    // `spare` more before growing again), whose values the caller writes.
    // Throws AllocationFailure (and then holds nothing).
    double* assign(std::size_t count, std::size_t spare) {
        view_ = nullptr;
        count_ = 0;
        const std::size_t bytes = (count + spare) * dim_ * sizeof(double);
        try {
            block_.allocate(bytes);
        } catch (const std::bad_alloc&) {
            throw AllocationFailure(bytes, "fingerprints");
        }
        count_ = count;
        return owned();
    }

    // One more fingerprint at the end; its values are the caller's to write.
    double* push() {
        const std::size_t bytes = (count_ + 1) * dim_ * sizeof(double);
        if (view_ != nullptr) {
            BigBlock copy;
            copy.allocate(bytes + (count_ / 2 + 64) * dim_ * sizeof(double));
            if (count_ > 0) std::memcpy(copy.data(), view_, count_ * dim_ * sizeof(double));
            block_ = std::move(copy);
            view_ = nullptr;
        } else if (bytes > block_.bytes()) {
            block_.grow(bytes + (count_ / 2 + 64) * dim_ * sizeof(double));
        }
        return owned() + (count_++) * dim_;
    }

    // Refers to `count` fingerprints the caller keeps alive and unchanged.
    void assign_view(const double* values, std::size_t count) {
        block_.release();
        view_ = values;
        count_ = count;
    }

private:
    double* owned() const { return static_cast<double*>(block_.data()); }

    std::size_t dim_;
    BigBlock block_;
    const double* view_ = nullptr;
    std::size_t count_ = 0;
};

}  // namespace plenko
