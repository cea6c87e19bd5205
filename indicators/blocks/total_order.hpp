#pragma once
// The IEEE 754 total order of doubles as an integer key: the bit pattern read
// as a signed 64-bit integer, with the 63 lower bits inverted when the sign
// bit is set. −0.0 orders before +0.0, NaNs by sign and payload, and two keys
// are equal only for identical bit patterns. Used by the sorted window and by
// the ranking of matches.

#include <bit>
#include <cstdint>
#include <limits>

namespace plenko {

inline std::int64_t total_order_key(double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits ^ ((bits >> 63) & std::numeric_limits<std::int64_t>::max());
}

}  // namespace plenko
