#pragma once
#include "util/text.h"
#include <string>
#include <string_view>
#include <vector>

// UTF-8 helpers for the assistant's line handling.
namespace quor::kilnworks {

bool is_valid_utf8(std::string_view bytes);
using util::utf8_lossy;
// Unicode white space removed at the start, or at both ends.
std::string_view trim_start(std::string_view s);
std::string_view trim(std::string_view s);
// Pieces of at most `max_chars` Unicode scalar values each (valid UTF-8 expected).
std::vector<std::string> split_chars(std::string_view s, size_t max_chars);

}  // namespace quor::kilnworks
