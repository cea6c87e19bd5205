/*
 * Checks the positional parameters of an indicator, which all arrive as doubles, and converts them
 * to the types constructors take. param_f64 is the base check, and the integer readers call it
 * first before adding their own integrality and range tests. Every failure is an InvalidParams
 * FactoryError that carries the indicator name and a message naming the parameter index, plus the
 * offending value when there is one.
 */
#include "factory/param_readers.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "factory/number_text.hpp"
#include "indicators/core/checked.hpp"

namespace plenko {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();  // 2.220446049250313e-16

FactoryError fail(std::string_view name, std::string message) {
    return FactoryError::invalid_params(std::string(name), std::move(message));
}

std::string index_text(std::size_t index) { return "parameter #" + std::to_string(index); }

// The fraction measured toward zero may be at most one epsilon. So 3.0 passes and 2.5 fails, and 1
// + 2^-52 also passes and is truncated to 1. The value 0.9999999999999999 fails, because trunc
// takes it down to 0.
bool near_integral(double v) { return std::fabs(v - std::trunc(v)) <= kEpsilon; }

}  // namespace

Expected<double, FactoryError> param_f64(std::span<const double> params, std::size_t index, std::string_view name) {
    // A missing index is reported before any value check. With two parameters, index 2 gives
    // "missing parameter #2".
    if (index >= params.size()) return unexpected(fail(name, "missing parameter #" + std::to_string(index)));
    const double v = params[index];
    // NaN and both infinities stop here, so the integer readers never see them.
    if (!std::isfinite(v)) return unexpected(fail(name, index_text(index) + " must be finite"));
    return v;
}

Expected<std::size_t, FactoryError> param_usize(std::span<const double> params, std::size_t index,
                                                std::string_view name) {
    auto v = param_f64(params, index, name);
    if (!v) return unexpected(std::move(v.error()));
    const double x = *v;
    // `!(x > 0.0)` rejects zero and negatives. For example, 0 gives "parameter #0 must be a
    // positive integer, got 0".
    if (!(x > 0.0) || !near_integral(x)) {
        return unexpected(fail(name, index_text(index) + " must be a positive integer, got " + plain_decimal(x)));
    }
    // Saturates above the largest count; the window-length checks reject it.
    return clamp_to_count(std::trunc(x));
}

Expected<std::int32_t, FactoryError> param_i32(std::span<const double> params, std::size_t index,
                                               std::string_view name) {
    auto v = param_f64(params, index, name);
    if (!v) return unexpected(std::move(v.error()));
    const double x = *v;
    // The bounds are the exact int32 limits, which a double holds exactly. 2147483647 passes,
    // while 2147483648 and -2147483649 fail.
    if (!near_integral(x) || !(x >= -2147483648.0 && x <= 2147483647.0)) {
        return unexpected(fail(name, index_text(index) + " must be an i32, got " + plain_decimal(x)));
    }
    return static_cast<std::int32_t>(std::trunc(x));
}

Expected<std::uint32_t, FactoryError> param_u32(std::span<const double> params, std::size_t index,
                                                std::string_view name) {
    auto v = param_f64(params, index, name);
    if (!v) return unexpected(std::move(v.error()));
    const double x = *v;
    // -0.0 passes `x >= 0.0` and reads as 0, while 4294967296 fails.
    if (!near_integral(x) || !(x >= 0.0 && x <= 4294967295.0)) {
        return unexpected(fail(name, index_text(index) + " must be a u32, got " + plain_decimal(x)));
    }
    return static_cast<std::uint32_t>(std::trunc(x));
}

}  // namespace plenko
