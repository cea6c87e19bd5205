// The `index` and `match` commands and the index's copy of the labels.

#include "plenko-core/commands/index_commands.hpp"

#include <memory>

#include "plenko-core/commands/engine_state.hpp"
#include "plenko-core/commands/responses.hpp"
#include "plenko-core/fingerprints/index.hpp"
#include "plenko-core/json/writer.hpp"
#include "plenko-core/search/search.hpp"

namespace plenko {

void FingerprintIndexDeleter::operator()(FingerprintIndex* p) const { delete p; }

Expected<std::string, EngineError> index_command(EngineState& state, const std::vector<Candle>& history,
                                                 Interrupt& interrupt) {
    // build_index reads the current spec and labels, so the new index starts with every label set
    // so far. On failure state.index is untouched.
    auto built = build_index(state.spec, history, state.labels, interrupt);
    if (!built) return unexpected(std::move(built).error());
    // The count is taken before built is moved from.
    const std::size_t count = built->count();
    // The previous index is released only once the new one is complete.
    auto fresh = std::make_unique<FingerprintIndex>(std::move(*built));
    state.index.reset(fresh.release());
    return indexed_response(count);
}

Expected<std::string, EngineError> match_command(const EngineState& state, const std::vector<Candle>& current,
                                                 std::uint64_t k, Interrupt& interrupt) {
    // The index may be absent, in which case match_index gets a null pointer.
    auto result = match_index(state.index.get(), current, k, interrupt);
    if (!result) return unexpected(std::move(result).error());
    // Members in the fixed order ts, similarity, label; "indexed" last.
    std::string out = "{\"matches\":[";
    bool first = true;
    for (const MatchEntry& e : result->entries) {
        if (!first) out.push_back(',');
        first = false;
        out.append("{\"ts\":");
        json::write_int(out, e.ts);
        out.append(",\"similarity\":");
        json::write_number(out, e.similarity);
        // A match without a label omits the member rather than writing null.
        if (e.label) {
            out.append(",\"label\":");
            json::write_string(out, *e.label);
        }
        out.push_back('}');
    }
    out.append("],\"indexed\":");
    json::write_uint(out, result->indexed);
    out.push_back('}');
    return out;
}

void set_index_label(EngineState& state, std::int64_t ts, const std::string& label) {
    // With no index there is nothing to update; the next build_index takes the label from
    // state.labels instead.
    if (state.index) state.index->labels[ts] = label;
}

}  // namespace plenko
