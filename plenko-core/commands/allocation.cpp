/*
 * Turns a failed request for a buffer of doubles into an AllocationFailure naming the bytes and
 * purpose, including a count so large that its byte size overflows.
 */
#include "plenko-core/commands/allocation.hpp"

namespace plenko {

std::string AllocationFailure::message() const {
    return "cannot allocate " + std::to_string(bytes_) + " bytes for " + purpose_;
}

std::unique_ptr<double[]> doubles_for(std::size_t n, const char* purpose) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(double)) throw AllocationFailure(bytes_of(n, 8), purpose);
    try {
        return std::make_unique_for_overwrite<double[]>(n);
    } catch (const std::bad_alloc&) {
        throw AllocationFailure(n * sizeof(double), purpose);
    }
}

}  // namespace plenko
