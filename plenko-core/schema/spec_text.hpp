#pragma once
// Decoding the constructor's specification text: one pass over the text,
// every message with its line and column.

#include <string_view>

#include "indicators/core/expected.hpp"
#include "plenko-core/commands/engine_error.hpp"
#include "plenko-core/schema/fingerprint_spec.hpp"

namespace plenko {

Expected<FingerprintSpec, EngineError> decode_spec_text(std::string_view text);

}  // namespace plenko
