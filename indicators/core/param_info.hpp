#pragma once
// What one positional parameter means to a person reading the catalogue
// (describe, docs/indicators.md): its name ("period", "multiplier", "fast
// period"), the symbol the warm-up formula and definition use for it ("n",
// "k"; empty when neither mentions it), and the values the indicator accepts.
//
// The bounds are the checks that hold whatever the other parameters are;
// `rule` words anything further ("even", "below slow period"). The catalogue
// test builds every indicator at and just beyond each bound, so the text
// cannot drift from the checks in `create`.
//
//   window_param("period", "n")                  integer 1 .. 16,777,216
//   window_param("period", "n").at_least(2)      integer 2 .. 16,777,216
//   count_param("bins", "B")                     integer >= 1, no upper limit
//   number_param("multiplier", "k").above(0)     finite and > 0
//   number_param("offset").at_least(0).at_most(1).with_rule("...")

#include <limits>
#include <string_view>

namespace plenko {

// The longest window the building blocks accept (MAX_PERIOD in
// blocks/window_length.hpp; the factory checks that the two agree).
inline constexpr double kLargestWindow = 16777216.0;

struct ParamInfo {
    std::string_view name;
    std::string_view symbol;
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool low_open = false;   // true: the value must exceed `low`
    bool high_open = false;  // true: the value must stay below `high`
    std::string_view rule;

    constexpr ParamInfo at_least(double v) const { return with_low(v, false); }
    constexpr ParamInfo above(double v) const { return with_low(v, true); }
    constexpr ParamInfo at_most(double v) const { return with_high(v, false); }
    constexpr ParamInfo below(double v) const { return with_high(v, true); }
    constexpr ParamInfo with_rule(std::string_view words) const {
        ParamInfo p = *this;
        p.rule = words;
        return p;
    }

private:
    constexpr ParamInfo with_low(double v, bool open) const {
        ParamInfo p = *this;
        p.low = v;
        p.low_open = open;
        return p;
    }
    constexpr ParamInfo with_high(double v, bool open) const {
        ParamInfo p = *this;
        p.high = v;
        p.high_open = open;
        return p;
    }
};

// A number; the reader already refuses NaN and the infinities, and an
// integer reader (i32, u32) its own range.
constexpr ParamInfo number_param(std::string_view name, std::string_view symbol = {}) {
    ParamInfo p;
    p.name = name;
    p.symbol = symbol;
    return p;
}

// A window length: a positive integer up to the longest window.
constexpr ParamInfo window_param(std::string_view name, std::string_view symbol = {}) {
    return number_param(name, symbol).at_least(1).at_most(kLargestWindow);
}

// A positive integer with no upper limit of its own.
constexpr ParamInfo count_param(std::string_view name, std::string_view symbol = {}) {
    return number_param(name, symbol).at_least(1);
}

}  // namespace plenko
