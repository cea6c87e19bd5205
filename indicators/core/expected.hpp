/*
 * Holds either a T (variant index 0) or an E (index 1). A failure is built by returning
 * unexpected(e), whose error is converted to E on construction. The void specialization keeps a
 * default-constructed E and a flag in place of a variant. No accessor checks which side is held,
 * so callers test has_value() first; on the wrong side std::get throws std::bad_variant_access.
 */
#pragma once
// A small result-or-error type. Failures in this library are values: every
// fallible operation returns Expected<T, E> and nothing is thrown.

#include <type_traits>
#include <utility>
#include <variant>

namespace plenko {

template <class E>
struct Unexpected {
    E error;
};

// The decay stores the error by value, so a reference or an array argument is copied into the
// Unexpected.
template <class E>
Unexpected<std::decay_t<E>> unexpected(E&& e) {
    return Unexpected<std::decay_t<E>>{std::forward<E>(e)};
}

template <class T, class E>
class [[nodiscard]] Expected {
public:
    // Implicit, so a fallible function can simply return its T.
    Expected(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    // Takes any Unexpected whose error can construct an E, not only Unexpected<E>.
    template <class G>
    Expected(Unexpected<G> e) : v_(std::in_place_index<1>, E(std::move(e.error))) {}

    bool has_value() const { return v_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    E& error() & { return std::get<1>(v_); }
    const E& error() const& { return std::get<1>(v_); }
    E&& error() && { return std::get<1>(std::move(v_)); }

private:
    std::variant<T, E> v_;
};

template <class E>
class [[nodiscard]] Expected<void, E> {
public:
    Expected() = default;
    template <class G>
    Expected(Unexpected<G> e) : err_(E(std::move(e.error))), failed_(true) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }
    E& error() & { return err_; }
    const E& error() const& { return err_; }
    E&& error() && { return std::move(err_); }

private:
    // Default-constructed even on success, so this specialization needs a default-constructible E.
    E err_{};
    bool failed_ = false;
};

}  // namespace plenko
