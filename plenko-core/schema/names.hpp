/*
 * Holds the JSON spellings of the specification's enumerations, where an index equals the
 * enumerator's value, and a lookup from spelling to index.
 */
#pragma once
// Spellings of the enumerated members, in declaration order.

#include <array>
#include <optional>
#include <string_view>

namespace plenko::schema {

// NormalizeMode's Window has no spelling here, so no document can select it.
inline constexpr std::array<std::string_view, 3> kNormalizeNames{"none", "z_score", "min_max"};
inline constexpr std::array<std::string_view, 3> kMetricNames{"cosine", "euclid", "dtw"};
inline constexpr std::array<std::string_view, 5> kPriceFieldNames{"open", "high", "low", "close", "volume"};
inline constexpr std::array<std::string_view, 3> kFeatureKindNames{"indicator", "price", "microstructure"};

template <std::size_t N>
std::optional<int> variant_index(const std::array<std::string_view, N>& names, std::string_view s) {
    // Matching is exact and case-sensitive; a miss gives nullopt.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == s) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace plenko::schema
