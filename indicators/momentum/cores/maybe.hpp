#pragma once
// An optional result taken apart into two scalars where a call returns it.
// A std::optional<double> that is kept and tested later travels through the
// stack as one 16-byte block after its flag was stored as a byte, and every
// reload of it stalls on store forwarding; members that chain several cores
// keep their intermediate results as these two scalars instead.

#include <optional>

namespace plenko {

struct Maybe {
    double value;
    bool has;
};

[[gnu::always_inline]] inline Maybe maybe(const std::optional<double>& r) {
    return {r.has_value() ? *r : 0.0, r.has_value()};
}

}  // namespace plenko
