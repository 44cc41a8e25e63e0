#pragma once
#include <optional>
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
// Equal once "A".."Z" are lowered in both: names that protocols and file systems compare
// without case (header names, loader labels, "saves").
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);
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

// The bytes of a base64 data URL: the payload after the first ",". Line feeds, carriage
// returns, blanks and "=" are dropped wherever they stand, as pasted and hand-edited
// documents carry them; any other character outside the standard alphabet makes the result
// nothing. A tail of 1 to 3 characters still yields bytes.
std::optional<std::string> decode_data_url(std::string_view text);

}  // namespace quor::util
