/*
 * Reads a fingerprint specification and candle arrays out of already decoded JSON values, and
 * checks that a specification is acceptable. Each record reader accepts two forms. The array form
 * takes members by position. The object form takes them by name, ignores unknown names and rejects
 * a name that appears twice. The readers call one another from the specification down to single
 * numbers and strings. The first failure is returned as a positionless `Error`, and the public
 * `plenko` functions at the end turn it into `EngineError::parse` with the same message.
 * `decode_candles` tries a fast text reader for each candle and uses the general reader only when
 * that fails.
 */
#include <optional>

#include "plenko-core/schema/candle_fast_path.hpp"
#include "plenko-core/schema/decode_messages.hpp"
#include "plenko-core/schema/names.hpp"
#include "plenko-core/schema/spec_value.hpp"

namespace plenko::schema {

namespace {

using T = JsonView::Type;

// Only a JSON string passes; a number or null is reported as an invalid type rather than
// converted.
Expected<std::string, Error> string_value(JsonView v) {
    if (v.type() != T::String) return unexpected(invalid_type(describe(v), "a string"));
    return v.string();
}

// Null gives an empty optional; any other value must be a string, so an empty string stays
// distinct from null.
Expected<std::optional<std::string>, Error> optional_string_value(JsonView v) {
    if (v.is_null()) return std::optional<std::string>{};
    auto s = string_value(v);
    if (!s) return unexpected(std::move(s).error());
    return std::optional<std::string>(std::move(*s));
}

// Each element must be a number. The first element that fails ends the call with that element's
// error, and no partial vector is returned.
Expected<std::vector<double>, Error> params_value(JsonView v) {
    if (v.type() != T::Array) return unexpected(invalid_type(describe(v), "a sequence"));
    std::vector<double> out;
    auto it = v.elements();
    JsonView e;
    while (it.next(e)) {
        auto x = f64_value(e);
        if (!x) return unexpected(std::move(x).error());
        out.push_back(*x);
    }
    return out;
}

// Marks a member as seen, failing on its second appearance.
bool first_sighting(bool& seen) {
    if (seen) return false;
    seen = true;
    return true;
}

// These are the expectation texts of `invalid_length` errors; the counts match the six candle
// members and the four specification members read below.
constexpr std::string_view kCandle = "struct Candle with 6 elements";
constexpr std::string_view kSpec = "struct FingerprintSpec with 4 elements";

// Gives the expectation text used when the array form of a feature ends right after its kind; the
// counts exclude the kind itself. An enumerator outside the three cases gets an empty text.
std::string_view variant_expectation(FeatureKind k) {
    switch (k) {
        case FeatureKind::Indicator:
            return "struct variant Feature::Indicator with 3 elements";
        case FeatureKind::Price:
            return "struct variant Feature::Price with 1 element";
        case FeatureKind::Microstructure:
            return "struct variant Feature::Microstructure with 3 elements";
    }
    return {};
}

}  // namespace

// Accepts every number kind, so an integer such as 5 is read as 5.0.
Expected<double, Error> f64_value(JsonView v) {
    if (v.type() != T::Number) return unexpected(invalid_type(describe(v), "f64"));
    return v.number().as_double();
}

// Integers only. A positive value above INT64_MAX, such as 9223372036854775808, is an invalid
// value, while a number of Float kind is an invalid type; neither is truncated.
Expected<std::int64_t, Error> i64_value(JsonView v) {
    if (v.type() != T::Number) return unexpected(invalid_type(describe(v), "i64"));
    json::Number n = v.number();
    switch (n.kind) {
        case json::Number::Kind::PosInt:
            if (n.u > static_cast<std::uint64_t>(INT64_MAX)) return unexpected(invalid_value(describe(n), "i64"));
            return static_cast<std::int64_t>(n.u);
        case json::Number::Kind::NegInt:
            return n.i;
        case json::Number::Kind::Float:
            break;
    }
    return unexpected(invalid_type(describe(n), "i64"));
}

// A negative integer is an invalid value, a Float-kind number is an invalid type, and any positive
// integer up to the full 64-bit range passes.
Expected<std::uint64_t, Error> usize_value(JsonView v) {
    if (v.type() != T::Number) return unexpected(invalid_type(describe(v), "usize"));
    json::Number n = v.number();
    switch (n.kind) {
        case json::Number::Kind::PosInt:
            return n.u;
        case json::Number::Kind::NegInt:
            return unexpected(invalid_value(describe(n), "usize"));
        case json::Number::Kind::Float:
            break;
    }
    return unexpected(invalid_type(describe(n), "usize"));
}

// The result is the position of the matching name in `names`, found by a linear search. An unknown
// name fails with the whole list of names. In the map form the key is decoded before the lookup,
// so escaped keys match. The lookup runs before the null check, so an unknown name is reported
// ahead of a non-null value.
Expected<int, Error> enum_value(JsonView v, const std::string_view* names, std::size_t count) {
    auto lookup = [&](const std::string& s) -> Expected<int, Error> {
        for (std::size_t i = 0; i < count; ++i)
            if (names[i] == s) return static_cast<int>(i);
        std::vector<std::string_view> list(names, names + count);
        return unexpected(unknown_variant(s, list));
    };
    if (v.type() == T::String) return lookup(v.string());
    if (v.type() != T::Object) return unexpected(invalid_type(describe(v), "string or map"));
    auto members = v.members();
    std::string_view key;
    JsonView value;
    // An empty map and a map with a second member both fail here. The second `next` call only
    // probes for that extra member.
    if (!members.next(key, value)) return unexpected(invalid_value("map", "map with a single key"));
    {
        std::string_view k2;
        JsonView v2;
        if (members.next(k2, v2)) return unexpected(invalid_value("map", "map with a single key"));
    }
    auto idx = lookup(json::decode_key(key));
    if (!idx) return idx;
    if (!value.is_null()) return unexpected(invalid_type(describe(value), "unit"));
    return idx;
}

// Unlike `enum_value`, only the bare string form is accepted for the kind; a map is an invalid
// type.
Expected<FeatureKind, Error> feature_kind_value(JsonView v) {
    if (v.type() != T::String) return unexpected(invalid_type(describe(v), "variant identifier"));
    std::string s = v.string();
    auto i = variant_index(kFeatureKindNames, s);
    if (!i) return unexpected(unknown_variant(s, kFeatureKindNames));
    return static_cast<FeatureKind>(*i);
}

// In the array form only the first expected member is required. For example, ["Indicator", "rsi"]
// gives name "rsi" and leaves `params` and `field` at their defaults. A missing first member
// reports length 0 even though the kind was present. The element count in an error includes the
// kind: ["Price", "close", "x"] gives total 2 plus 1 extra, so 3.
Expected<Feature, Error> feature_variant(FeatureKind kind, JsonView element) {
    Feature f;
    f.kind = kind;
    const bool price = kind == FeatureKind::Price;
    if (element.type() == T::Array) {
        auto it = element.elements();
        JsonView e;
        it.next(e);  // the kind
        std::size_t total = 1;
        std::size_t members = price ? 1 : 3;
        for (std::size_t i = 0; i < members; ++i) {
            if (!it.next(e)) {
                if (i == 0) return unexpected(invalid_length(0, variant_expectation(kind)));
                break;
            }
            ++total;
            if (price) {
                auto pf = enum_value(e, kPriceFieldNames);
                if (!pf) return unexpected(std::move(pf).error());
                f.price_field = static_cast<PriceField>(*pf);
            } else if (i == 0) {
                auto s = string_value(e);
                if (!s) return unexpected(std::move(s).error());
                f.name = std::move(*s);
            } else if (i == 1) {
                auto p = params_value(e);
                if (!p) return unexpected(std::move(p).error());
                f.params = std::move(*p);
            } else {
                auto s = optional_string_value(e);
                if (!s) return unexpected(std::move(s).error());
                f.field = std::move(*s);
            }
        }
        // `it.count()` counts only the elements left after the members read, so `total + extra` is
        // the array's full length.
        if (std::size_t extra = it.count(); extra > 0)
            return unexpected(invalid_length(total + extra, "fewer elements in array"));
        return f;
    }
    // Object form. The first `kind` member is skipped because `feature_value` has already read it
    // and rejected any repeat. Members other than the ones read below are ignored, and for Price
    // that includes `name` and `params`.
    bool seen_name = false, seen_params = false, seen_field = false, skipped_kind = false;
    auto it = element.members();
    std::string_view key;
    JsonView value;
    while (it.next(key, value)) {
        if (!skipped_kind && json::key_is(key, "kind")) {
            skipped_kind = true;
            continue;
        }
        if (json::key_is(key, "field")) {
            if (!first_sighting(seen_field)) return unexpected(duplicate_field("field"));
            if (price) {
                auto pf = enum_value(value, kPriceFieldNames);
                if (!pf) return unexpected(std::move(pf).error());
                f.price_field = static_cast<PriceField>(*pf);
            } else {
                auto s = optional_string_value(value);
                if (!s) return unexpected(std::move(s).error());
                f.field = std::move(*s);
            }
        } else if (!price && json::key_is(key, "name")) {
            if (!first_sighting(seen_name)) return unexpected(duplicate_field("name"));
            auto s = string_value(value);
            if (!s) return unexpected(std::move(s).error());
            f.name = std::move(*s);
        } else if (!price && json::key_is(key, "params")) {
            if (!first_sighting(seen_params)) return unexpected(duplicate_field("params"));
            auto p = params_value(value);
            if (!p) return unexpected(std::move(p).error());
            f.params = std::move(*p);
        }
    }
    // Only `field` is required for Price and only `name` for the other kinds; `params` and `field`
    // keep their defaults when absent.
    if (price && !seen_field) return unexpected(missing_field("field"));
    if (!price && !seen_name) return unexpected(missing_field("name"));
    return f;
}

// The kind has to be known before the other members can be read. In the object form `kind` may
// appear anywhere, so the whole object is scanned once for it, and `feature_variant` then walks
// the value a second time.
Expected<Feature, Error> feature_value(JsonView v) {
    std::optional<FeatureKind> kind;
    if (v.type() == T::Array) {
        auto it = v.elements();
        JsonView first;
        if (!it.next(first)) return unexpected(missing_field("kind"));
        auto k = feature_kind_value(first);
        if (!k) return unexpected(std::move(k).error());
        kind = *k;
    } else if (v.type() == T::Object) {
        auto it = v.members();
        std::string_view key;
        JsonView value;
        while (it.next(key, value)) {
            if (!json::key_is(key, "kind")) continue;
            if (kind) return unexpected(duplicate_field("kind"));
            auto k = feature_kind_value(value);
            if (!k) return unexpected(std::move(k).error());
            kind = *k;
        }
        if (!kind) return unexpected(missing_field("kind"));
    } else {
        return unexpected(invalid_type(describe(v), "internally tagged enum Feature"));
    }
    return feature_variant(*kind, v);
}

// Features are read in order. The first feature that fails ends the call with its error.
Expected<std::vector<Feature>, Error> features_value(JsonView v) {
    if (v.type() != T::Array) return unexpected(invalid_type(describe(v), "a sequence"));
    std::vector<Feature> out;
    auto it = v.elements();
    JsonView e;
    while (it.next(e)) {
        auto f = feature_value(e);
        if (!f) return unexpected(std::move(f).error());
        out.push_back(std::move(*f));
    }
    return out;
}

// The time must be an integer, and the other five members may be any number. In both forms volume
// is the only optional member. For example, [1, 2, 3, 4, 5] gives time 1, open 2, high 3, low 4
// and close 5, with volume left at its default.
Expected<Candle, Error> candle_value(JsonView v) {
    Candle c;
    // Index i of this table is price member i in the array form and member `which - 1` in the
    // object form, so the order must match `names` below without its first entry.
    double* prices[] = {&c.open, &c.high, &c.low, &c.close, &c.volume};
    if (v.type() == T::Array) {
        auto it = v.elements();
        JsonView e;
        std::size_t got = 0;
        if (!it.next(e)) return unexpected(invalid_length(0, kCandle));
        auto t = i64_value(e);
        if (!t) return unexpected(std::move(t).error());
        c.time = *t;
        got = 1;
        for (std::size_t i = 0; i < 5; ++i) {
            if (!it.next(e)) {
                // `got` counts the elements read so far, the time included, so [1, 2, 3] reports
                // length 3.
                if (i < 4) return unexpected(invalid_length(got, kCandle));
                break;
            }
            auto x = f64_value(e);
            if (!x) return unexpected(std::move(x).error());
            *prices[i] = *x;
            ++got;
        }
        if (std::size_t extra = it.count(); extra > 0)
            return unexpected(invalid_length(got + extra, "fewer elements in array"));
        return c;
    }
    // A non-array, non-object value is rejected only here, after the array branch has returned.
    if (v.type() != T::Object) return unexpected(invalid_type(describe(v), "struct Candle"));
    static constexpr std::string_view names[] = {"time", "open", "high", "low", "close", "volume"};
    bool seen[6] = {};
    auto it = v.members();
    std::string_view key;
    JsonView value;
    while (it.next(key, value)) {
        int which = -1;
        for (int i = 0; i < 6; ++i)
            if (json::key_is(key, names[i])) which = i;
        if (which < 0) continue;
        if (!first_sighting(seen[which])) return unexpected(duplicate_field(names[which]));
        if (which == 0) {
            auto t = i64_value(value);
            if (!t) return unexpected(std::move(t).error());
            c.time = *t;
        } else {
            auto x = f64_value(value);
            if (!x) return unexpected(std::move(x).error());
            *prices[which - 1] = *x;
        }
    }
    // The check stops at index 4, which leaves `volume` (index 5) optional.
    for (int i = 0; i < 5; ++i)
        if (!seen[i]) return unexpected(missing_field(names[i]));
    return c;
}

// `apply` maps member position 0 to 3 onto features, window, normalize and metric, and both forms
// share it. In the array form any non-empty prefix is accepted, so [[...]] sets only the features.
// In the object form only `features` is required. Members left out keep the defaults of
// `FingerprintSpec`.
Expected<FingerprintSpec, Error> spec_value(JsonView v) {
    FingerprintSpec spec;
    auto apply = [&](int member, JsonView value) -> Expected<void, Error> {
        switch (member) {
            case 0: {
                auto f = features_value(value);
                if (!f) return unexpected(std::move(f).error());
                spec.features = std::move(*f);
                break;
            }
            case 1: {
                auto w = usize_value(value);
                if (!w) return unexpected(std::move(w).error());
                spec.window = *w;
                break;
            }
            case 2: {
                auto n = enum_value(value, kNormalizeNames);
                if (!n) return unexpected(std::move(n).error());
                spec.normalize = static_cast<NormalizeMode>(*n);
                break;
            }
            default: {
                auto m = enum_value(value, kMetricNames);
                if (!m) return unexpected(std::move(m).error());
                spec.metric = static_cast<Metric>(*m);
            }
        }
        return {};
    };
    if (v.type() == T::Array) {
        auto it = v.elements();
        JsonView e;
        int got = 0;
        // `got < 4` is tested before `next`, so a fifth element is not consumed and `it.count()`
        // below still counts it as extra.
        while (got < 4 && it.next(e)) {
            if (auto r = apply(got, e); !r) return unexpected(std::move(r).error());
            ++got;
        }
        if (got == 0) return unexpected(invalid_length(0, kSpec));
        if (std::size_t extra = it.count(); extra > 0)
            return unexpected(invalid_length(static_cast<std::size_t>(got) + extra, "fewer elements in array"));
        return spec;
    }
    if (v.type() != T::Object) return unexpected(invalid_type(describe(v), "struct FingerprintSpec"));
    static constexpr std::string_view names[] = {"features", "window", "normalize", "metric"};
    bool seen[4] = {};
    auto it = v.members();
    std::string_view key;
    JsonView value;
    while (it.next(key, value)) {
        // The names are distinct, so at most one index matches a key.
        for (int i = 0; i < 4; ++i) {
            if (!json::key_is(key, names[i])) continue;
            if (!first_sighting(seen[i])) return unexpected(duplicate_field(names[i]));
            if (auto r = apply(i, value); !r) return unexpected(std::move(r).error());
        }
    }
    if (!seen[0]) return unexpected(missing_field("features"));
    return spec;
}

}  // namespace plenko::schema

namespace plenko {

// The error keeps its message but gets no position, and it is reported as a parse error.
Expected<FingerprintSpec, EngineError> decode_spec_value(json::JsonView value) {
    auto s = schema::spec_value(value);
    if (!s) return unexpected(EngineError::parse(std::move(s).error().message));
    return std::move(*s);
}

// Walks the array's text directly instead of its element iterator. After the opening bracket each
// element is tried with `read_plain_candle`, and on failure with `candle_value`, whose view
// supplies the end of the element. Whitespace and one comma are skipped between elements, and the
// loop stops at the closing bracket or at the end of the text.
Expected<std::vector<Candle>, EngineError> decode_candles(json::JsonView value) {
    if (value.type() != json::JsonView::Type::Array)
        return unexpected(EngineError::parse(schema::invalid_type(schema::describe(value), "a sequence").message));
    std::vector<Candle> out;
    const char* end = value.text_end();
    auto ws = [end](const char* p) { return json::skip_ws(p, end); };
    const char* p = ws(value.begin() + 1);
    while (p < end && *p != ']') {
        Candle c;
        const char* next = nullptr;
        if (!json::read_plain_candle(p, end, c, next)) {
            json::JsonView e(p, end);
            auto slow = schema::candle_value(e);
            if (!slow) return unexpected(EngineError::parse(std::move(slow).error().message));
            c = *slow;
            next = e.value_end();
        }
        out.push_back(c);
        p = ws(next);
        // A comma is skipped only when present, so the loop then stops at the `]` that follows the
        // last element.
        if (p < end && *p == ',') p = ws(p + 1);
    }
    return out;
}

// Checks the rules in order: a non-empty feature list, then a window of at least 1, then the
// dimension limit. For example, 3 features with window 50 give dimension 150.
Expected<std::uint64_t, EngineError> validate_spec(const FingerprintSpec& spec) {
    if (spec.features.empty()) return unexpected(EngineError::bad_spec("features is empty"));
    if (spec.window == 0) return unexpected(EngineError::bad_spec("window must be >= 1"));
    std::uint64_t f = spec.features.size(), dim = 0;
    // An overflowing product saturates to UINT64_MAX, so it fails the MAX_DIM check instead of
    // wrapping to a small value.
    if (__builtin_mul_overflow(f, spec.window, &dim)) dim = UINT64_MAX;
    if (dim > MAX_DIM)
        return unexpected(
            EngineError::bad_spec("dimension " + std::to_string(dim) + " exceeds MAX_DIM " + std::to_string(MAX_DIM)));
    return dim;
}

}  // namespace plenko
