/*
 * Turns a parameter's reader kind and its ParamInfo bounds into the catalogue's phrase for the
 * values it accepts. For integer kinds, open bounds are tightened to the nearest included integer
 * and clipped to what the reader accepts. The result prints as one value, a range, or "≥". Real
 * bounds print as an interval or a one-sided bound. A row's further rule follows after a comma,
 * and numbers of magnitude 10000 or more get thousands separators.
 */
#include "factory/param_text.hpp"

#include <cmath>
#include <limits>

#include "factory/number_text.hpp"
#include "indicators/blocks/window_length.hpp"

namespace plenko {

// Compilation stops if these two constants ever differ.
static_assert(kLargestWindow == static_cast<double>(MAX_PERIOD), "the catalogue's longest window is MAX_PERIOD");

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Integers with thousands separators and a true minus sign: "−2,147,483,648".
std::string integer_text(double v) {
    std::string digits = plain_decimal(std::fabs(v));
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Commas go before each digit that has a multiple of three digits after it. For
        // "2147483648" (n = 10) that is i = 1, 4 and 7, giving "2,147,483,648".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    // U+2212 is the typographic minus, not the ASCII hyphen.
    return v < 0 ? "\u2212" + out : out;
}

std::string number_text(double v) {
    // Only whole numbers of magnitude 10000 or more get separators. So 9999 stays "9999", and 0.25
    // goes through plain_decimal.
    if (v == std::trunc(v) && std::fabs(v) >= 10000) return integer_text(v);
    std::string s = plain_decimal(std::fabs(v));
    return v < 0 ? "\u2212" + s : s;
}

struct Range {
    double low, high;
};

// What the reader itself lets through.
Range reader_range(ParamKind kind) {
    switch (kind) {
        // param_usize demands a positive value and saturates large ones instead of rejecting them,
        // so its range is 1 upward with no top.
        case ParamKind::Usize: return {1.0, kInf};
        case ParamKind::I32: return {-2147483648.0, 2147483647.0};
        case ParamKind::U32: return {0.0, 4294967295.0};
        case ParamKind::F64: return {-kInf, kInf};
    }
    return {-kInf, kInf};
}

std::string integer_bounds(ParamKind kind, const ParamInfo& info) {
    const Range r = reader_range(kind);
    // Open bounds step to the next integer inside. For example, low 0 open gives 1, low 0.5 closed
    // gives 1, and high 10 open gives 9. Clipping then fills a missing bound from the reader: a
    // U32 with low −∞ starts at 0.
    double low = info.low_open ? std::floor(info.low) + 1 : std::ceil(info.low);
    double high = info.high_open ? std::ceil(info.high) - 1 : std::floor(info.high);
    low = std::fmax(low, r.low);
    high = std::fmin(high, r.high);
    // An unbounded Usize with low 1 reads "≥ 1". Low 2 and high 2 read "2".
    if (high == kInf) return "\u2265 " + integer_text(low);
    if (low == high) return integer_text(low);
    return integer_text(low) + " to " + integer_text(high);
}

std::string real_bounds(const ParamInfo& info) {
    // An infinite bound means that side has no limit.
    const bool has_low = info.low != -kInf;
    const bool has_high = info.high != kInf;
    if (has_low && has_high) {
        return std::string("in ") + (info.low_open ? "(" : "[") + number_text(info.low) + ", " +
               number_text(info.high) + (info.high_open ? ")" : "]");
    }
    if (has_low) return (info.low_open ? "> " : "\u2265 ") + number_text(info.low);
    if (has_high) return (info.high_open ? "< " : "\u2264 ") + number_text(info.high);
    return "any number";
}

}  // namespace

std::string constraint_text(ParamKind kind, const ParamInfo& info) {
    const std::string bounds = kind == ParamKind::F64 ? real_bounds(info) : integer_bounds(kind, info);
    if (info.rule.empty()) return bounds;
    // With no real bound at all, the rule stands alone instead of reading "any number, even".
    if (bounds == "any number") return std::string(info.rule);
    return bounds + ", " + std::string(info.rule);
}

}  // namespace plenko
