#pragma once
// The indicator table is data: every family folder owns a registration file
// that adds one row per indicator name through make_row. A row tells the
// factory how to read the positional parameters, which input the indicator
// reads, which named outputs it reports, a typical parameter list (used by
// the contract test and shown by describe) and how to construct it; then,
// for the catalogue (describe, indicators.catalogue(), docs/indicators.md),
// what each parameter means and when the first value arrives:
//
//   // indicators/moving_averages/sma.cpp
//   IndicatorRow sma_row() {
//       return make_row<Sma, InputKind::Close, ParamKind::Usize>(
//                  "Sma", {20}, "plain mean of the last n closes")
//           .with_params({window_param("period", "n")})
//           .with_warmup("n");
//   }
//
// The warm-up formula is in the parameters' symbols: numbers, + − · /,
// implicit products (2n), parentheses, ⌊ ⌋, ⌈ ⌉, √, max(…), min(…) and
// round(…) (halves away from zero). A candle member that reads the volume or
// the time says so (.reads_volume(), .reads_time()); the catalogue test holds
// all of this to the built indicators, and fails for a row that lacks it.
//
// make_row calls Ind::create(args...) with the values read, in order
// (size_t for Usize, double for F64, int32_t for I32, uint32_t for U32).
// make_row_with takes a captureless lambda instead, for types whose create
// needs extra arguments or that back several names.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "indicators/core/adapters.hpp"
#include "indicators/core/evaluator.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/input_kind.hpp"
#include "indicators/core/param_info.hpp"

namespace plenko {

enum class ParamKind { F64, Usize, I32, U32 };

constexpr std::string_view param_kind_name(ParamKind k) {
    switch (k) {
        case ParamKind::F64: return "f64";
        case ParamKind::Usize: return "usize";
        case ParamKind::I32: return "i32";
        case ParamKind::U32: return "u32";
    }
    return "unknown";
}

// One parameter after its reader ran; only the member of its kind is set.
struct ParamValue {
    double f64 = 0.0;
    std::size_t usize = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
};

inline constexpr std::size_t kMaxParams = 12;

struct ParamValues {
    std::array<ParamValue, kMaxParams> values{};
    std::size_t count = 0;
};

using BuildResult = Expected<std::unique_ptr<Evaluator>, IndicatorError>;
using BuildFn = BuildResult (*)(const ParamValues&);

// When the first value arrives on valid input. The rule is bar
// `warmup_period` exactly; a member whose first value also depends on the
// data (a new local date, a confirmed pivot, a completed run) says so in its
// row, and then yields nothing before its warm-up (or before bar 2).
enum class FirstValue { AtWarmup, NotBeforeWarmup, NotBeforeBar2 };

constexpr std::string_view first_value_name(FirstValue f) {
    switch (f) {
        case FirstValue::AtWarmup: return "at_warmup";
        case FirstValue::NotBeforeWarmup: return "not_before_warmup";
        case FirstValue::NotBeforeBar2: return "not_before_bar_2";
    }
    return "at_warmup";
}

struct IndicatorRow {
    std::string_view name;
    std::vector<ParamKind> params;
    InputKind input = InputKind::Close;
    std::vector<std::string_view> fields;
    std::vector<double> typical;
    std::string_view definition;
    FirstValue first_value = FirstValue::AtWarmup;
    std::string_view family;  // filled in by FamilyRows::add
    BuildFn build = nullptr;

    // The catalogue's data (see the top of this file).
    std::vector<ParamInfo> param_info;  // one per entry of `params`, in order
    std::string_view warmup;            // first bar with a value, as a formula
    bool volume_read = false;           // a candle member that reads the volume
    bool time_read = false;             // a candle member that reads the time

    IndicatorRow with_params(std::initializer_list<ParamInfo> info) && {
        param_info = info;
        return std::move(*this);
    }
    IndicatorRow with_warmup(std::string_view formula) && {
        warmup = formula;
        return std::move(*this);
    }
    IndicatorRow reads_volume() && {
        volume_read = true;
        return std::move(*this);
    }
    IndicatorRow reads_time() && {
        time_read = true;
        return std::move(*this);
    }
};

namespace detail {

template <ParamKind P>
auto param_as(const ParamValue& v) {
    if constexpr (P == ParamKind::F64) return v.f64;
    else if constexpr (P == ParamKind::Usize) return v.usize;
    else if constexpr (P == ParamKind::I32) return v.i32;
    else return v.u32;
}

template <class T>
struct IsExpected : std::false_type {};
template <class T, class E>
struct IsExpected<Expected<T, E>> : std::true_type {};

template <class Ind, InputKind K, class R>
BuildResult wrap_built(R&& made) {
    if constexpr (IsExpected<std::remove_cvref_t<R>>::value) {
        if (!made) return unexpected(made.error());
        return std::unique_ptr<Evaluator>(std::make_unique<Adapted<K, Ind>>(std::move(*made)));
    } else {
        return std::unique_ptr<Evaluator>(std::make_unique<Adapted<K, Ind>>(std::forward<R>(made)));
    }
}

template <class Ind>
std::vector<std::string_view> static_field_names() {
    if constexpr (HasStaticFieldNames<Ind>) {
        const std::span<const std::string_view> names(Ind::field_names);
        return {names.begin(), names.end()};
    } else {
        return {};
    }
}

template <class Ind, InputKind K, class F, ParamKind... Ps>
struct RowBuild {
    static BuildResult build(const ParamValues& p) { return go(p, std::make_index_sequence<sizeof...(Ps)>{}); }

    template <std::size_t... I>
    static BuildResult go(const ParamValues& p, std::index_sequence<I...>) {
        return wrap_built<Ind, K>(F{}(param_as<Ps>(p.values[I])...));
    }
};

template <class Ind>
struct CallCreate {
    template <class... A>
    auto operator()(A... a) const { return Ind::create(a...); }
};

}  // namespace detail

template <class Ind, InputKind K, ParamKind... Ps, class F>
IndicatorRow make_row_with(std::string_view name, std::initializer_list<double> typical,
                           std::string_view definition, F) {
    static_assert(sizeof...(Ps) <= kMaxParams, "raise kMaxParams");
    static_assert(std::is_empty_v<F> && std::is_default_constructible_v<F>,
                  "the constructor must be a captureless lambda");
    IndicatorRow row;
    row.name = name;
    row.params = {Ps...};
    row.input = K;
    row.fields = detail::static_field_names<Ind>();
    row.typical = typical;
    row.definition = definition;
    row.build = &detail::RowBuild<Ind, K, F, Ps...>::build;
    return row;
}

template <class Ind, InputKind K, ParamKind... Ps>
IndicatorRow make_row(std::string_view name, std::initializer_list<double> typical, std::string_view definition) {
    return make_row_with<Ind, K, Ps...>(name, typical, definition, detail::CallCreate<Ind>{});
}

// A row whose first value depends on the data, for example
//   return with_first_value(make_row<...>(...), FirstValue::NotBeforeWarmup);
inline IndicatorRow with_first_value(IndicatorRow row, FirstValue rule) {
    row.first_value = rule;
    return row;
}

// The rows one family adds; the factory's family list names the family.
class FamilyRows {
public:
    FamilyRows(std::vector<IndicatorRow>& rows, std::string_view family) : rows_(rows), family_(family) {}

    void add(IndicatorRow row) {
        row.family = family_;
        rows_.push_back(std::move(row));
    }

private:
    std::vector<IndicatorRow>& rows_;
    std::string_view family_;
};

}  // namespace plenko
