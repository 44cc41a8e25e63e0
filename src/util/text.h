#pragma once
#include <string>
#include <string_view>
#include <vector>

// Small text helpers every module shares. Two kinds of white space: ASCII (" \t\n\r\f\v",
// for formats that define only those) and Unicode's White_Space (for what a person typed).
// Prefix and suffix tests are std::string_view's own starts_with / ends_with.
namespace quor::util {

// `s` without the ASCII white space " \t\n\r\f\v" at both ends.
std::string_view trim_ascii(std::string_view s);
// `s` without Unicode white space at the start, or at both ends. Trimming stops at a byte
// that is not UTF-8.
std::string_view trim_unicode_start(std::string_view s);
std::string_view trim_unicode(std::string_view s);

// "A".."Z" lowered; every other byte unchanged.
std::string lower_ascii(std::string_view s);
// Unicode's locale-independent lower case of UTF-8 text.
std::string lower_unicode(std::string_view s);

bool is_valid_utf8(std::string_view bytes);
// Pieces of at most `max_chars` Unicode scalar values each (valid UTF-8 expected).
std::vector<std::string> split_chars(std::string_view s, size_t max_chars);

// UTF-8 with every ill-formed sequence replaced by U+FFFD, so a stray byte in a program's
// output or a file costs one character instead of the rest of the text.
std::string utf8_lossy(std::string_view bytes);

// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks), as data URIs carry it.
std::string base64(std::string_view bytes);

}  // namespace quor::util
