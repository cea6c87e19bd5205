/*
 * Sums doubles exactly: add splits each finite value into its signed 53-bit significand and adds
 * it to an integer bin for its exponent, counting NaNs and infinities apart; write then shifts
 * every bin into place and adds them all into one two's-complement integer of kLimbs limbs, in
 * units of 2^-1074.
 */
#include "plenko-core/universe/exact_sum.hpp"

#include <algorithm>
#include <bit>

namespace plenko {

void ExactSum::add(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t biased = (bits >> 52) & 0x7ff;
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    const bool negative = (bits >> 63) != 0;
    // An all-ones exponent marks a special value: a nonzero fraction is a NaN, a zero one an
    // infinity of the sign's direction.
    if (biased == 0x7ff) {
        if (m != 0) ++nan_;
        else if (negative) ++neg_inf_;
        else ++pos_inf_;
        return;
    }
    // Zeros and subnormals have no implicit leading bit, so only normal values get bit 52 set.
    std::size_t e = 1;  // subnormals and zeros share the smallest normal scale
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        e = static_cast<std::size_t>(biased);
    }
    const __int128 v = static_cast<__int128>(m);
    bins_[e - 1] += negative ? -v : v;
}

void ExactSum::clear() {
    std::fill(bins_.begin(), bins_.end(), __int128{0});
    nan_ = pos_inf_ = neg_inf_ = 0;
}

void ExactSum::write(std::uint64_t* limbs, std::uint64_t* specials) const {
    std::fill(limbs, limbs + kLimbs, std::uint64_t{0});
    // Bin e - 1 counts units of 2^(e - 1075) = 2^(e - 1) units of 2^-1074:
    // each is added shifted left by e - 1 bits, sign-extended to the top.
    for (std::size_t b = 0; b < kBins; ++b) {
        const __int128 v = bins_[b];
        if (v == 0) continue;
        // Bin b counts units of 2^b, so the shift splits into whole limbs q and bits r: bin 70
        // lands at limb 1, shifted 6 bits.
        const std::size_t shift = b;
        const std::size_t q = shift / 64, r = shift % 64;
        const unsigned __int128 u = static_cast<unsigned __int128>(v);
        const std::uint64_t sign = v < 0 ? ~std::uint64_t{0} : 0;
        const unsigned __int128 low = u << r;
        // The shifted 128-bit value spans up to three limbs; the third takes the bits shifted out
        // at the top, with the sign filling the rest.
        std::uint64_t part[3] = {
            static_cast<std::uint64_t>(low),
            static_cast<std::uint64_t>(low >> 64),
            r == 0 ? sign : static_cast<std::uint64_t>(u >> (128 - r)) | (sign << r),
        };
        unsigned carry = 0;
        // Every limb above the three parts still gets the sign word, so a negative bin subtracts
        // correctly modulo the full width.
        for (std::size_t i = q; i < kLimbs; ++i) {
            const std::uint64_t add = i - q < 3 ? part[i - q] : sign;
            const unsigned __int128 s = static_cast<unsigned __int128>(limbs[i]) + add + carry;
            limbs[i] = static_cast<std::uint64_t>(s);
            carry = static_cast<unsigned>(s >> 64);
        }
    }
    specials[0] = nan_;
    specials[1] = pos_inf_;
    specials[2] = neg_inf_;
}

}  // namespace plenko
