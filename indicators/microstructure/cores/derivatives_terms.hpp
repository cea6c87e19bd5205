#pragma once
// A derivatives member reads a few fields of the tick; a tick in which any
// of them is not finite is no input for it (its averages and lifetime sums
// take finite values only), so the member yields nothing and changes nothing.
// Divisions the members leave unguarded pass their non-finite results on.

#include <cmath>

namespace plenko::microstructure {

template <class... T>
bool all_finite(T... values) {
    return (std::isfinite(values) && ...);
}

// (a − b)/b, the relative difference of two prices, unguarded.
inline double relative_difference(double a, double b) { return (a - b) / b; }

}  // namespace plenko::microstructure
