#pragma once
// Memory for one big array that grows at its end. On Linux a private
// anonymous mapping that asks for transparent huge pages: a fresh index
// touches hundreds of megabytes once, and 2 MiB pages take that in a few
// hundred faults instead of a hundred thousand; growing moves the mapping
// (mremap) instead of copying it. Elsewhere, malloc and realloc.

#include <cstddef>

namespace plenko {

class BigBlock {
public:
    BigBlock() = default;
    BigBlock(const BigBlock&) = delete;
    BigBlock& operator=(const BigBlock&) = delete;
    BigBlock(BigBlock&& other) noexcept;
    BigBlock& operator=(BigBlock&& other) noexcept;
    ~BigBlock();

    void* data() const { return data_; }
    std::size_t bytes() const { return bytes_; }

    // At least `bytes` bytes whose contents are unspecified; the old block,
    // if any, is released. Throws std::bad_alloc.
    void allocate(std::size_t bytes);
    // At least `bytes` bytes keeping the current contents. Throws std::bad_alloc.
    void grow(std::size_t bytes);
    // Gives back what lies beyond `bytes`, keeping the contents before it.
    void shrink(std::size_t bytes);
    void release();

private:
    void* data_ = nullptr;
    std::size_t bytes_ = 0;  // as mapped (or allocated)
};

}  // namespace plenko
