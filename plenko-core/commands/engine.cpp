/*
 * Creates an engine's state from a specification and answers each command text with one response
 * text. run_command wraps answer, which scans the text and records a top-level object's members by
 * name. dispatch then picks the handler from the last "cmd" member, which must be a string.
 * Handlers read members through the member readers and build replies with the responses functions.
 * Every failure, whether from parsing, the spec, the data or memory, comes back as an error
 * response rather than an exception.
 */
#include "plenko-core/commands/engine.hpp"

#include "plenko-core/commands/allocation.hpp"
#include "plenko-core/commands/engine_state.hpp"
#include "plenko-core/commands/index_commands.hpp"
#include "plenko-core/commands/member_readers.hpp"
#include "plenko-core/commands/responses.hpp"
#include "plenko-core/json/scanner.hpp"
#include "plenko-core/json/utf8.hpp"
#include "plenko-core/schema/spec_text.hpp"
#include "plenko-core/schema/spec_value.hpp"

// Creating an engine from its specification text, and one command text in,
// one response text out.

namespace plenko {

void EngineStateDeleter::operator()(EngineState* s) const { delete s; }

// The blank and "{}" shortcut returns the default spec without validation. Any other text is
// decoded as given, untrimmed, and must pass validate_spec, whose success value is not kept.
Expected<EngineHandle, EngineError> create_engine(std::string_view spec_text) {
    EngineHandle state(new EngineState{});
    std::string_view trimmed = trim_unicode_space(spec_text);
    if (trimmed.empty() || trimmed == "{}") return state;
    auto spec = decode_spec_text(spec_text);
    if (!spec) return unexpected(std::move(spec).error());
    if (auto dim = validate_spec(*spec); !dim) return unexpected(std::move(dim).error());
    state->spec = std::move(*spec);
    return state;
}

namespace {

using Response = Expected<std::string, EngineError>;

Response label_command(EngineState& state, const json::MemberTable& cmd) {
    auto ts = integer_member(cmd, "ts");
    if (!ts) return unexpected(std::move(ts).error());
    auto label = string_member(cmd, "label");
    if (!label) return unexpected(std::move(label).error());
    // The index's copy is set before label is moved into state.labels, since the move leaves label
    // unspecified. With no index built, only the engine's map changes.
    set_index_label(state, *ts, *label);
    state.labels[*ts] = std::move(*label);
    return ok_response();
}

Response set_spec_command(EngineState& state, const json::MemberTable& cmd) {
    auto member = any_member(cmd, "spec");
    if (!member) return unexpected(std::move(member).error());
    auto spec = decode_spec_value(*member);
    if (!spec) return unexpected(std::move(spec).error());
    if (auto dim = validate_spec(*spec); !dim) return unexpected(std::move(dim).error());
    state.spec = std::move(*spec);
    // The index built under the previous spec is dropped, while the labels are kept.
    state.index.reset();
    return ok_response();
}

Response dispatch(EngineState& state, const json::MemberTable& cmd, bool is_object, Interrupt& interrupt) {
    json::JsonView name;
    // A non-object command, or one whose last "cmd" member is not a string, is a bad-spec error
    // rather than a parse error, because the text itself was valid JSON.
    if (!is_object || !cmd.find_last("cmd", name) || name.type() != json::JsonView::Type::String) {
        return unexpected(EngineError::bad_spec("missing \"cmd\""));
    }
    if (name.string_is("index")) {
        auto history = any_member(cmd, "history");
        if (!history) return unexpected(std::move(history).error());
        auto candles = decode_candles(*history);
        if (!candles) return unexpected(std::move(candles).error());
        return index_command(state, *candles, interrupt);
    }
    if (name.string_is("label")) return label_command(state, cmd);
    if (name.string_is("match")) {
        auto current = any_member(cmd, "current");
        if (!current) return unexpected(std::move(current).error());
        auto candles = decode_candles(*current);
        if (!candles) return unexpected(std::move(candles).error());
        auto k = unsigned_member(cmd, "k");
        if (!k) return unexpected(std::move(k).error());
        return match_command(state, *candles, *k, interrupt);
    }
    if (name.string_is("reset")) {
        state.index.reset();
        state.labels.clear();
        return ok_response();
    }
    if (name.string_is("version")) return version_response();
    if (name.string_is("set_spec")) return set_spec_command(state, cmd);
    // Any other name is rejected, with the name quoted in the message.
    return unexpected(EngineError::bad_spec("unknown cmd: " + name.string()));
}

// Checks an object as any value would be checked, keeping where each member
// lies.
bool scan_command_object(json::Scanner& sc, json::MemberTable& table) {
    // enter() counts nesting depth, so the command object is bound by the same recursion limit as
    // nested values. eat() consumes the opening brace.
    if (!sc.enter()) return sc.peek_fail(json::Code::RecursionLimitExceeded);
    sc.eat();
    bool first = true, more = false;
    std::string key;
    for (;;) {
        if (!sc.next_key(first, more, &key)) return false;
        if (!more) break;
        if (!sc.parse_object_colon()) return false;
        sc.parse_whitespace();
        const char* begin = sc.data() + sc.index();
        if (!sc.skip_value()) return false;
        // Each member keeps its raw value text as a view into cmd_text, with duplicates included
        // in order, so the readers' find_last sees the last one. The views live only as long as
        // cmd_text.
        table.items.emplace_back(key, json::JsonView(begin, sc.data() + sc.index()));
    }
    sc.leave();
    return sc.end_map();
}

}  // namespace

namespace {

std::string answer(EngineState& state, std::string_view cmd_text, Interrupt& interrupt) {
    json::Scanner sc(cmd_text);
    json::MemberTable cmd;
    auto first = sc.parse_whitespace();
    const bool is_object = first && *first == '{';
    // Non-object text is still fully checked, so malformed JSON is reported as a parse error with
    // its position before dispatch reports the missing "cmd".
    bool ok = is_object ? scan_command_object(sc, cmd) : sc.skip_value();
    if (!ok || !sc.end_of_text())
        return error_response(EngineError::parse(json::with_position(sc.failure(), cmd_text)));
    Response r = dispatch(state, cmd, is_object, interrupt);
    if (!r) return error_response(r.error());
    return std::move(*r);
}

}  // namespace

std::string run_command(EngineState& state, std::string_view cmd_text, Interrupt& interrupt) {
    // A command changes the state only once its work is complete, so a
    // failed allocation anywhere leaves the state as it was. The response
    // text is small: if even that cannot be made, the host's last resort
    // applies.
    try {
        return answer(state, cmd_text, interrupt);
    } catch (const AllocationFailure& e) {
        return error_response(EngineError::data(e.message()));
    } catch (const std::bad_alloc&) {
        return error_response(EngineError::data("cannot allocate the memory this command needs"));
    }
}

}  // namespace plenko
