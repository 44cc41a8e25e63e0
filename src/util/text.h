#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small text helpers every module shares. Two kinds of white space: ASCII (" \t\n\r\f\v",
// for formats that define only those) and Unicode's White_Space (for what a person typed).
// Prefix and suffix tests are std::string_view's own starts_with / ends_with.
namespace quor::util {

// ASCII character classes. Unlike <cctype> they ignore the C locale (where a byte above 127
// may count as a letter) and take any character type: char, unsigned char, ICU's UChar32.
template <class C>
constexpr bool is_ascii_digit(C c) {
  return c >= '0' && c <= '9';
}
template <class C>
constexpr bool is_ascii_lower(C c) {
  return c >= 'a' && c <= 'z';
}
template <class C>
constexpr bool is_ascii_upper(C c) {
  return c >= 'A' && c <= 'Z';
}
template <class C>
constexpr bool is_ascii_alpha(C c) {
  return is_ascii_lower(c) || is_ascii_upper(c);
}
template <class C>
constexpr bool is_ascii_alnum(C c) {
  return is_ascii_alpha(c) || is_ascii_digit(c);
}
template <class C>
constexpr bool is_ascii_hex_digit(C c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The value of one hexadecimal digit in either case, or -1 for any other byte.
template <class C>
constexpr int hex_digit_value(C c) {
  if (is_ascii_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// "A".."Z" lowered, "a".."z" raised; every other byte unchanged.
constexpr char to_ascii_lower(char c) { return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char to_ascii_upper(char c) { return is_ascii_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
// True when `s` is not empty and every byte passes `test`.
template <class Test>
constexpr bool all_ascii(std::string_view s, Test test) {
  if (s.empty()) return false;
  for (char c : s)
    if (!test(c)) return false;
  return true;
}

// `s` without the ASCII white space " \t\n\r\f\v" at both ends.
std::string_view trim_ascii(std::string_view s);
// `s` without Unicode white space at the start, or at both ends. Trimming stops at a byte
// that is not UTF-8.
std::string_view trim_unicode_start(std::string_view s);
std::string_view trim_unicode(std::string_view s);

// "A".."Z" lowered (or "a".."z" raised); every other byte unchanged.
std::string lower_ascii(std::string_view s);
std::string upper_ascii(std::string_view s);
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

// Every piece between the separators, empty ones included: "a::b" -> "a", "", "b"; "" -> "".
std::vector<std::string_view> split(std::string_view s, char sep);
// The lines of a text: split at line feeds, a carriage return at a line's end removed, a last
// line without a line feed included, but no empty line after a final line feed ("a\n" is one
// line, "" none).
std::vector<std::string_view> split_lines(std::string_view text);
// The pieces with `sep` between them.
template <class Pieces>
std::string join(const Pieces& pieces, std::string_view sep) {
  std::string out;
  bool first = true;
  for (const auto& p : pieces) {
    if (!first) out += sep;
    first = false;
    out += p;
  }
  return out;
}

// Lower-case hexadecimal, two digits a byte (how digests and tokens are written).
std::string hex_encode(std::string_view bytes);
// The bytes of hexadecimal text in either case; nothing for an odd length or a character
// that is no hexadecimal digit.
std::optional<std::string> hex_decode(std::string_view hex);
// The value of 1 to 8 hexadecimal digits in either case (a colour "FF8000"); nothing for
// an empty or longer text or any other character.
std::optional<uint32_t> parse_hex_u32(std::string_view hex);

// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks), as data URIs carry it.
std::string base64(std::string_view bytes);
// The same appended to `out`, which grows once: a data URI is written in the room it keeps.
void base64_append(std::string& out, std::string_view bytes);

// The bytes of a data URL as a browser reads it ("data:" in any case, then the media type up
// to the first ","): with the base64 marker (";base64" at the media type's end, in any case)
// the payload in base64, white space dropped and "=" only at its end; without it the payload
// itself, "%" escapes decoded. Tabs and line ends anywhere, blanks at the ends and a "#" with
// what follows are no part of it. Nothing for a text that is no data URL or whose base64 is
// broken. Images and sounds of a project document are read so: what the studio shows is what
// the generated mod holds.
std::optional<std::string> decode_data_url(std::string_view text);
// The same into `out` (a buffer reused from one URL to the next); false for nothing.
bool decode_data_url_into(std::string_view text, std::string& out);

}  // namespace quor::util
