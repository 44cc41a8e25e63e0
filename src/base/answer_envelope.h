#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace quor::base {

// A command's answer as the front ends and quorctl read it: {"ok":VALUE} or {"error":VALUE},
// compact, byte for byte as to_compact writes it. The value is written in place, not copied into
// an envelope first, and texts that need no escaping are copied whole: an answer may hold
// megabytes of them (a mod list's icons).
std::string answer_envelope(bool ok, const Json& value);

// The same answer handed to `out` in pieces as it is written, a long text where it stands
// instead of copied into one text first: quorctl writes a mod list's megabytes of icons
// straight to its output. The pieces joined are answer_envelope's text.
void write_answer_envelope(bool ok, const Json& value, const std::function<void(std::string_view)>& out);

// A string as to_compact writes it, appended to `out`; one that needs no escaping is copied
// whole. For texts written without building a JSON value around them first.
void append_json_text(std::string_view s, std::string& out);

}  // namespace quor::base
