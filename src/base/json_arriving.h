#pragma once
// The JSON reader for a text that is still arriving: a command's arguments read while the
// request body that carries them is being received (quorctl serve).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "base/json.h"

namespace quor {

// parse_strict_taking of a text that is still arriving: `text` has its whole size from the
// start and is filled front to back by another thread; `arrived(n)` waits until at least its
// first n bytes are there (fewer only when no more will come) and tells how many are. A string
// value that fills more than half of the text (the studio's document) is decoded within the
// text's own room while the rest arrives, so little is left to do once the last byte has come.
// None when the text is no JSON or ended short; the text is spent either way.
std::optional<Json> parse_strict_arriving(std::string& text, const std::function<size_t(size_t)>& arrived);

}  // namespace quor
