#pragma once
// A sum of doubles with no rounding at all, so that adding the same values
// in any order, split over any number of parts, gives the same result.
//
// Every finite double is M × 2^(E - 1075) for its 53-bit significand M and
// biased exponent E (subnormals: E = 1), so the sum is kept as one exact
// integer per exponent (a 128-bit accumulator takes 2^74 additions); NaNs
// and infinities are counted apart. The total comes out as one two's-
// complement integer in units of 2^-1074, which the caller divides and
// rounds once.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plenko {

class ExactSum {
public:
    // 64-bit limbs of the total, least significant first: room for every
    // finite double times 2^64 terms, and a sign.
    static constexpr std::size_t kLimbs = 35;
    // NaN terms, +infinity terms, -infinity terms.
    static constexpr std::size_t kSpecials = 3;

    ExactSum() : bins_(kBins) {}

    void add(double x);
    void clear();
    // The total as kLimbs limbs and the special counts.
    void write(std::uint64_t* limbs, std::uint64_t* specials) const;

private:
    static constexpr std::size_t kBins = 2047;  // biased exponents 1 .. 2046, and 0 sharing 1's scale
    std::vector<__int128> bins_;
    std::uint64_t nan_ = 0, pos_inf_ = 0, neg_inf_ = 0;
};

}  // namespace plenko
