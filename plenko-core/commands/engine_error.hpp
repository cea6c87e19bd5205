/*
 * Carries a command failure's kind and message. display() renders it as "kind: message", the text
 * that error responses carry, while an interrupted failure always shows just "interrupted".
 */
#pragma once

#include <string>
#include <utility>

namespace plenko {

struct EngineError {
    // Interrupted: the caller's interrupt stopped the command; the host has
    // its own report (a raised exception) and the state is unchanged.
    enum class Kind { Parse, UnknownFeature, BadSpec, Data, Interrupted };
    Kind kind;
    std::string message;

    // These factories let call sites write EngineError::data(...) instead of brace-initialising
    // the kind and message.
    static EngineError parse(std::string m) { return {Kind::Parse, std::move(m)}; }
    static EngineError unknown_feature(std::string m) { return {Kind::UnknownFeature, std::move(m)}; }
    static EngineError bad_spec(std::string m) { return {Kind::BadSpec, std::move(m)}; }
    static EngineError data(std::string m) { return {Kind::Data, std::move(m)}; }
    static EngineError interrupted() { return {Kind::Interrupted, "interrupted"}; }

    std::string display() const {
        switch (kind) {
            case Kind::Parse:
                return "parse: " + message;
            case Kind::UnknownFeature:
                return "unknown feature: " + message;
            case Kind::BadSpec:
                return "bad spec: " + message;
            case Kind::Data:
                return "data: " + message;
            case Kind::Interrupted:
                return "interrupted";
        }
        // Reached only for a kind value outside the enumeration, which then shows its bare
        // message.
        return message;
    }
};

}  // namespace plenko
