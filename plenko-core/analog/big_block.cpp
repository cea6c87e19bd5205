/*
 * Owns one raw block that can be allocated, grown in place or moved, shrunk at its end and
 * released. On Linux every size is rounded up to a multiple of 2 MiB and mapped on a 2 MiB
 * boundary; bytes_ holds that rounded size, so munmap later frees exactly what was mapped.
 * Elsewhere malloc, realloc and free manage it, and bytes_ is the size asked for.
 */
#include "plenko-core/analog/big_block.hpp"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace plenko {

namespace {

#if defined(__linux__)
constexpr std::size_t kHuge = std::size_t{2} << 20;

// Rounds up to whole huge pages: 3 MiB gives 4 MiB, 4 MiB stays 4 MiB.
std::size_t rounded(std::size_t bytes) { return (bytes + kHuge - 1) / kHuge * kHuge; }

// A mapping of `bytes` (a multiple of 2 MiB) starting on a 2 MiB boundary,
// so that the kernel can back all of it with huge pages.
void* map_aligned(std::size_t bytes) {
    // Mapping 2 MiB extra guarantees an aligned start with `bytes` after it; if mmap returns 0.5
    // MiB past a boundary, head is 1.5 MiB and tail 0.5 MiB, both unmapped below.
    const std::size_t span = bytes + kHuge;
    void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHuge - 1) / kHuge * kHuge;
    const std::size_t head = aligned - start;
    if (head > 0) ::munmap(raw, head);
    const std::size_t tail = span - head - bytes;
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);  // a hint: failure only costs speed
    return reinterpret_cast<void*>(aligned);
}
#endif

}  // namespace

BigBlock::BigBlock(BigBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

BigBlock& BigBlock::operator=(BigBlock&& other) noexcept {
    if (this != &other) {
        // The block already held is freed first, so taking over `other` leaks nothing.
        release();
        data_ = std::exchange(other.data_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

BigBlock::~BigBlock() { release(); }

void BigBlock::release() {
    if (data_ == nullptr) return;
#if defined(__linux__)
    ::munmap(data_, bytes_);
#else
    std::free(data_);
#endif
    data_ = nullptr;
    bytes_ = 0;
}

void BigBlock::allocate(std::size_t bytes) {
    release();
    // A request for zero bytes leaves the block empty, with data() null.
    if (bytes == 0) return;
#if defined(__linux__)
    const std::size_t size = rounded(bytes);
    data_ = map_aligned(size);
    bytes_ = size;
#else
    data_ = std::malloc(bytes);
    if (data_ == nullptr) throw std::bad_alloc();
    bytes_ = bytes;
#endif
}

void BigBlock::grow(std::size_t bytes) {
    // grow never shrinks: a smaller request keeps the block as it is.
    if (bytes <= bytes_) return;
    if (data_ == nullptr) {
        allocate(bytes);
        return;
    }
#if defined(__linux__)
    const std::size_t size = rounded(bytes);
    // The mapping may move, so any pointer into the old data is invalid afterwards.
    void* moved = ::mremap(data_, bytes_, size, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) throw std::bad_alloc();
    ::madvise(moved, size, MADV_HUGEPAGE);
    data_ = moved;
    bytes_ = size;
#else
    void* moved = std::realloc(data_, bytes);
    if (moved == nullptr) throw std::bad_alloc();
    data_ = moved;
    bytes_ = bytes;
#endif
}

void BigBlock::shrink(std::size_t bytes) {
    if (data_ == nullptr || bytes >= bytes_) return;
    if (bytes == 0) {
        release();
        return;
    }
#if defined(__linux__)
    const std::size_t size = rounded(bytes);
    // When rounding lands on the current size, no whole huge page can be given back.
    if (size >= bytes_) return;
    ::munmap(static_cast<char*>(data_) + size, bytes_ - size);
    bytes_ = size;
#else
    // If realloc fails the old block stays valid and unchanged, so shrinking is only best effort.
    if (void* moved = std::realloc(data_, bytes)) {
        data_ = moved;
        bytes_ = bytes;
    }
#endif
}

}  // namespace plenko
