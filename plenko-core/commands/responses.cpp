/*
 * Builds the fixed response texts. The error and indexed responses put "ok" last because "error"
 * and "indexed" sort before it, and the version response holds the version string alone.
 */
#include "plenko-core/commands/responses.hpp"

#include "plenko-core/commands/engine.hpp"
#include "plenko-core/json/writer.hpp"

namespace plenko {

std::string ok_response() { return "{\"ok\":true}"; }

std::string error_response(const EngineError& e) {
    std::string out = "{\"error\":";
    json::write_string(out, e.display());
    out.append(",\"ok\":false}");
    return out;
}

std::string indexed_response(std::uint64_t n) {
    std::string out = "{\"indexed\":";
    json::write_uint(out, n);
    out.append(",\"ok\":true}");
    return out;
}

std::string version_response() {
    std::string out = "{\"version\":";
    json::write_string(out, kVersion);
    out.push_back('}');
    return out;
}

}  // namespace plenko
