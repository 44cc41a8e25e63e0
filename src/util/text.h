#pragma once
#include <string>
#include <string_view>

namespace quor::util {

// UTF-8 with every ill-formed sequence replaced by U+FFFD, so a stray byte in a program's
// output or a file costs one character instead of the rest of the text.
std::string utf8_lossy(std::string_view bytes);

// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks), as data URIs carry it.
std::string base64(std::string_view bytes);

}  // namespace quor::util
