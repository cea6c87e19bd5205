// The specification read straight from the constructor's text. Scalars are
// checked as they are read, so their failures point just past them; a
// failure found while interpreting a whole array or object points past the
// end of the container that was being read when it surfaced.

#include <optional>

#include "plenko-core/json/scanner.hpp"
#include "plenko-core/schema/decode_messages.hpp"
#include "plenko-core/schema/names.hpp"
#include "plenko-core/schema/spec_text.hpp"
#include "plenko-core/schema/spec_value.hpp"

namespace plenko::schema {

namespace {

using json::Code;
using json::Scanner;

// Members some kind of feature decodes; any other member of a feature is
// ignored whatever its kind.
bool is_feature_member(std::string_view key) { return key == "name" || key == "params" || key == "field"; }
using Status = Expected<void, Error>;

// Wraps an error as the failed result of any Expected type, so each return site names only its
// value type.
template <class V>
Expected<V, Error> fail(Error e) {
    return unexpected(std::move(e));
}

// A value of the wrong kind where `expected` was wanted; scalars are read
// first so the failure points past them.
Error invalid_type_here(Scanner& sc, std::string_view expected) {
    // The next value is looked at without being consumed. A scalar is then read to its end, so the
    // error position lies just past it. A container is only named and left unread.
    auto c = sc.peek();
    std::string found;
    switch (c ? *c : 0) {
        case 'n':
        case 't':
        case 'f': {
            sc.eat();
            // The first letter is already eaten, so only the rest of the literal is matched; a
            // misspelling such as "nul" gives the scanner's own error.
            std::string_view rest = *c == 'n' ? "ull" : *c == 't' ? "rue" : "alse";
            if (!sc.parse_ident(rest)) return sc.failure();
            found = *c == 'n' ? "null" : *c == 't' ? "boolean `true`" : "boolean `false`";
            break;
        }
        case '"': {
            sc.eat();
            std::string s;
            if (!sc.parse_string(&s)) return sc.failure();
            found = describe_string(s);
            break;
        }
        case '[':
            found = "sequence";
            break;
        case '{':
            found = "map";
            break;
        default: {
            bool negative = c && *c == '-';
            // Any other byte is not a value at all and is reported at that byte as
            // ExpectedSomeValue.
            if (!negative && !(c && *c >= '0' && *c <= '9')) return sc.peek_error(Code::ExpectedSomeValue);
            if (negative) sc.eat();
            json::Number n;
            // The minus is already eaten, so the sign goes to parse_number through its flag.
            if (!sc.parse_number(!negative, &n)) return sc.failure();
            found = describe(n);
        }
    }
    // e.g. 5 where a string was wanted gives "invalid type: integer `5`, expected variant
    // identifier", placed just past the 5.
    return invalid_type(found, expected).fix_offset(sc.index());
}

// Skips white space and reads a string; any other value is read by invalid_type_here and reported
// as a wrong type.
Expected<std::string, Error> read_string_member(Scanner& sc, std::string_view expected) {
    auto c = sc.parse_whitespace();
    if (!c) return fail<std::string>(sc.peek_error(Code::EofWhileParsingValue));
    if (*c != '"') return fail<std::string>(invalid_type_here(sc, expected));
    sc.eat();
    std::string s;
    if (!sc.parse_string(&s)) return fail<std::string>(sc.failure());
    return s;
}

template <std::size_t N>
Expected<int, Error> identifier(Scanner& sc, const std::array<std::string_view, N>& names) {
    auto s = read_string_member(sc, "variant identifier");
    if (!s) return fail<int>(std::move(s).error());
    // A known spelling gives its index; otherwise the error lists every spelling and points just
    // past the string.
    auto i = variant_index(names, *s);
    if (!i) return fail<int>(unknown_variant(*s, names).fix_offset(sc.index()));
    return *i;
}

Expected<std::uint64_t, Error> window_member(Scanner& sc) {
    auto c = sc.parse_whitespace();
    if (!c) return fail<std::uint64_t>(sc.peek_error(Code::EofWhileParsingValue));
    bool negative = *c == '-';
    if (!negative && !(*c >= '0' && *c <= '9')) return fail<std::uint64_t>(invalid_type_here(sc, "usize"));
    if (negative) sc.eat();
    json::Number n;
    if (!sc.parse_number(!negative, &n)) return fail<std::uint64_t>(sc.failure());
    // Only a non-negative integer fits. -3 gives "invalid value: integer `-3`, expected usize" and
    // 2.5 gives "invalid type: floating point `2.5`, expected usize". Zero passes here.
    if (n.kind == json::Number::Kind::PosInt) return n.u;
    Error e =
        n.kind == json::Number::Kind::NegInt ? invalid_value(describe(n), "usize") : invalid_type(describe(n), "usize");
    return fail<std::uint64_t>(std::move(e).fix_offset(sc.index()));
}

// `normalize` and `metric`: a name, or {"name": null}.
template <std::size_t N>
Expected<int, Error> enum_member(Scanner& sc, const std::array<std::string_view, N>& names) {
    // Accepts "cosine" or {"cosine": null}. The object form holds exactly one member, whose key is
    // the spelling and whose value is null.
    auto c = sc.parse_whitespace();
    if (!c) return fail<int>(sc.peek_error(Code::EofWhileParsingValue));
    if (*c == '"') return identifier(sc, names);
    if (*c != '{') return fail<int>(sc.peek_error(Code::ExpectedSomeValue));
    if (!sc.enter()) return fail<int>(sc.peek_error(Code::RecursionLimitExceeded));
    sc.eat();
    auto idx = identifier(sc, names);
    if (!idx) return idx;
    if (!sc.parse_object_colon()) return fail<int>(sc.failure());
    auto u = sc.parse_whitespace();
    if (!u) return fail<int>(sc.peek_error(Code::EofWhileParsingValue));
    // Any value other than null, e.g. {"cosine": 1}, is a wrong type against "unit".
    if (*u != 'n') return fail<int>(invalid_type_here(sc, "unit"));
    sc.eat();
    if (!sc.parse_ident("ull")) return fail<int>(sc.failure());
    sc.leave();
    auto close = sc.parse_whitespace();
    if (!close) return fail<int>(sc.error(Code::EofWhileParsingObject));
    // Only the closing brace may follow the null, so a second member is refused.
    if (*close != '}') return fail<int>(sc.error(Code::ExpectedSomeValue));
    sc.eat();
    return idx;
}

// One element of `features`. Its kind is checked while it is read; the rest
// of its members are interpreted once the whole element has been read.
Expected<Feature, Error> feature_member(Scanner& sc) {
    auto c = sc.parse_whitespace();
    if (!c) return fail<Feature>(sc.peek_error(Code::EofWhileParsingValue));
    if (*c != '[' && *c != '{') {
        // A scalar is read and named as a wrong type; any other byte is not a value at all.
        const bool scalar = *c == 'n' || *c == 't' || *c == 'f' || *c == '"' || *c == '-' || (*c >= '0' && *c <= '9');
        if (!scalar) return fail<Feature>(sc.peek_error(Code::ExpectedSomeValue));
        return fail<Feature>(invalid_type_here(sc, "internally tagged enum Feature"));
    }
    const bool array = *c == '[';
    // The index of the opening bracket, from which the second pass rereads the whole element.
    const std::size_t start = sc.index();
    if (!sc.enter()) return fail<Feature>(sc.peek_error(Code::RecursionLimitExceeded));
    sc.eat();
    std::optional<FeatureKind> kind;
    // For failures found after the element was entered, this gives back the depth, skips to the
    // end of the element and places the error past its closing bracket.
    auto fail_here = [&](Error e) {
        sc.leave();
        if (array)
            sc.end_seq_after_error();
        else
            sc.end_map_after_error();
        return fail<Feature>(std::move(e).fix_offset(sc.index()));
    };
    bool first = true, more = false;
    if (array) {
        // In array form the first element is the kind, so an empty array has none.
        if (!sc.next_element(first, more)) return fail<Feature>(sc.failure());
        if (!more) return fail_here(missing_field("kind"));
        auto k = identifier(sc, kFeatureKindNames);
        if (!k) return fail<Feature>(std::move(k).error());
        kind = static_cast<FeatureKind>(*k);
        for (;;) {
            if (!sc.next_element(first, more)) return fail<Feature>(sc.failure());
            if (!more) break;
            // Elements after the kind are checked and skipped here; feature_variant reads them in
            // the second pass.
            if (!sc.skip_value()) return fail<Feature>(sc.failure());
        }
    } else {
        std::string key;
        for (;;) {
            if (!sc.next_key(first, more, &key)) return fail<Feature>(sc.failure());
            if (!more) break;
            const bool is_kind = key == "kind";
            // A second `kind` is caught before its value is read.
            if (is_kind && kind) return fail_here(duplicate_field("kind"));
            if (!sc.parse_object_colon()) return fail<Feature>(sc.failure());
            if (is_kind) {
                auto k = identifier(sc, kFeatureKindNames);
                if (!k) return fail<Feature>(std::move(k).error());
                kind = static_cast<FeatureKind>(*k);
            } else if (!(is_feature_member(key) ? sc.skip_value() : sc.skip_ignored())) {
                // a feature's own members are decoded in the second pass; any
                // other member is ignored and skipped with the lighter rules
                return fail<Feature>(sc.failure());
            }
        }
        // e.g. {"name": "rsi"} has no kind, so it fails here with the error placed past its
        // closing brace.
        if (!kind) return fail_here(missing_field("kind"));
    }
    sc.leave();
    if (!(array ? sc.end_seq() : sc.end_map())) return fail<Feature>(sc.failure());
    // The view runs from the element's opening bracket to the end of the whole text;
    // feature_variant decodes the members for the kind found above.
    return feature_variant(*kind, JsonView(sc.data() + start, sc.data() + sc.size()));
}

Expected<std::vector<Feature>, Error> features_member(Scanner& sc) {
    auto c = sc.parse_whitespace();
    if (!c) return fail<std::vector<Feature>>(sc.peek_error(Code::EofWhileParsingValue));
    if (*c != '[') return fail<std::vector<Feature>>(invalid_type_here(sc, "a sequence"));
    if (!sc.enter()) return fail<std::vector<Feature>>(sc.peek_error(Code::RecursionLimitExceeded));
    sc.eat();
    std::vector<Feature> out;
    bool first = true, more = false;
    for (;;) {
        if (!sc.next_element(first, more)) return fail<std::vector<Feature>>(sc.failure());
        if (!more) break;
        auto f = feature_member(sc);
        if (!f) {
            Error e = std::move(f).error();
            // An error that still has no position surfaced after the element was read, for example
            // from feature_variant; it is placed past the end of the whole `features` array.
            if (!e.offset) {
                sc.leave();
                sc.end_seq_after_error();
                e.offset = sc.index();
            }
            return fail<std::vector<Feature>>(std::move(e));
        }
        out.push_back(std::move(*f));
    }
    sc.leave();
    if (!sc.end_seq()) return fail<std::vector<Feature>>(sc.failure());
    return out;
}

// Reads member `which` of the specification into `spec`.
Status spec_member(Scanner& sc, int which, FingerprintSpec& spec) {
    // `which` follows the order features, window, normalize, metric, and both the array form and
    // the object form number members this way.
    switch (which) {
        case 0: {
            auto f = features_member(sc);
            if (!f) return unexpected(std::move(f).error());
            spec.features = std::move(*f);
            return {};
        }
        case 1: {
            auto w = window_member(sc);
            if (!w) return unexpected(std::move(w).error());
            spec.window = *w;
            return {};
        }
        case 2: {
            auto n = enum_member(sc, kNormalizeNames);
            if (!n) return unexpected(std::move(n).error());
            spec.normalize = static_cast<NormalizeMode>(*n);
            return {};
        }
        default: {
            auto m = enum_member(sc, kMetricNames);
            if (!m) return unexpected(std::move(m).error());
            spec.metric = static_cast<Metric>(*m);
            return {};
        }
    }
}

Status spec_fields_array(Scanner& sc, FingerprintSpec& spec) {
    bool first = true, more = false;
    // In positional form, elements fill features, window, normalize and metric in turn. A shorter
    // array leaves the later members at their defaults, e.g. [[...], 5] sets only features and
    // window.
    for (int which = 0; which < 4; ++which) {
        if (!sc.next_element(first, more)) return unexpected(sc.failure());
        if (!more) {
            // An empty array lacks even `features`.
            if (which == 0) return unexpected(invalid_length(0, "struct FingerprintSpec with 4 elements"));
            return {};
        }
        if (auto r = spec_member(sc, which, spec); !r) return r;
    }
    // The loop stops after four members; a fifth element is left for end_seq in the caller.
    return {};
}

Status spec_fields_object(Scanner& sc, FingerprintSpec& spec) {
    static constexpr std::string_view names[] = {"features", "window", "normalize", "metric"};
    bool seen[4] = {};
    bool first = true, more = false;
    std::string key;
    for (;;) {
        if (!sc.next_key(first, more, &key)) return unexpected(sc.failure());
        if (!more) break;
        int which = -1;
        for (int i = 0; i < 4; ++i)
            if (key == names[i]) which = i;
        // A repeated known name is refused before its value is read. The error has no position
        // yet, so the caller places it past the object's end.
        if (which >= 0 && seen[which]) return unexpected(duplicate_field(names[which]));
        if (!sc.parse_object_colon()) return unexpected(sc.failure());
        // Unknown members are skipped under the lighter rules and not decoded.
        if (which < 0) {
            if (!sc.skip_ignored()) return unexpected(sc.failure());
            continue;
        }
        seen[which] = true;
        if (auto r = spec_member(sc, which, spec); !r) return r;
    }
    // Only `features` is required; the other members keep their defaults (window 1, none, cosine).
    if (!seen[0]) return unexpected(missing_field("features"));
    return {};
}

}  // namespace

}  // namespace plenko::schema

namespace plenko {

Expected<FingerprintSpec, EngineError> decode_spec_text(std::string_view text) {
    using namespace schema;
    json::Scanner sc(text);
    // Turns every failure into an engine parse error whose message includes its position in
    // `text`.
    auto failed = [&](json::Error e) { return unexpected(EngineError::parse(json::with_position(e, text))); };
    FingerprintSpec spec;
    auto c = sc.parse_whitespace();
    if (!c) return failed(sc.peek_error(json::Code::EofWhileParsingValue));
    // The top level must be a container; a scalar is read and named as a wrong type.
    if (*c != '[' && *c != '{') return failed(invalid_type_here(sc, "struct FingerprintSpec"));
    const bool array = *c == '[';
    if (!sc.enter()) return failed(sc.peek_error(json::Code::RecursionLimitExceeded));
    sc.eat();
    auto r = array ? spec_fields_array(sc, spec) : spec_fields_object(sc, spec);
    // Gives back the depth whether or not the fields decoded.
    sc.leave();
    if (!r) {
        json::Error e = std::move(r).error();
        // Errors with no position, such as a missing or duplicate field, point past the end of the
        // specification's container, which is found by skipping to its close.
        if (!e.offset) {
            if (array)
                sc.end_seq_after_error();
            else
                sc.end_map_after_error();
            e.offset = sc.index();
        }
        return failed(std::move(e));
    }
    if (!(array ? sc.end_seq() : sc.end_map())) return failed(sc.failure());
    // After the container, end_of_text must succeed; if it does not, its error is returned.
    if (!sc.end_of_text()) return failed(sc.failure());
    return spec;
}

}  // namespace plenko
