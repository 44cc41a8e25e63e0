/*
 * Text helpers for ASCII and Unicode trimming and lower-casing, UTF-8 checking and repair,
 * splitting, hex, and base64 encoding and decoding. The Unicode helpers walk the bytes one code
 * point at a time with the ICU UTF-8 macros, and lower-casing goes through ICU strings. Data URL
 * decoding runs in a fixed order: it strips the address the way a browser does, checks the "data:"
 * prefix, splits at the first comma, tests the media type for the base64 marker, percent-decodes
 * the body and then, if marked, decodes it as forgiving base64. The encoder and decoder share one
 * digit list, from which two tables are built at compile time.
 */
#include "util/text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quor::util {

// If every byte is white space, the empty view is returned. Otherwise a last non-white byte must
// exist; for "  ab " the start is 2, the last is 3, and the length is 2.
std::string_view trim_ascii(std::string_view s) {
  constexpr std::string_view ws = " \t\n\r\f\v";
  auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// It stops at the first ill-formed sequence (negative c) or at a character that is not white
// space. i only moves past whole white code points, so the result always begins on a code-point
// boundary.
std::string_view trim_unicode_start(std::string_view s) {
  int32_t i = 0, n = static_cast<int32_t>(s.size());
  while (i < n) {
    int32_t next = i;
    UChar32 c;
    U8_NEXT(s.data(), next, n, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    i = next;
  }
  return s.substr(static_cast<size_t>(i));
}

// The start is trimmed first; then U8_PREV steps back from the end one code point at a time, with
// the same stop rule as the start.
std::string_view trim_unicode(std::string_view s) {
  s = trim_unicode_start(s);
  int32_t end = static_cast<int32_t>(s.size());
  while (end > 0) {
    int32_t i = end;
    UChar32 c;
    U8_PREV(s.data(), 0, i, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = i;
  }
  return s.substr(0, static_cast<size_t>(end));
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = to_ascii_lower(c);
  return out;
}

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = to_ascii_upper(c);
  return out;
}

// Sizes are compared first, so std::equal never reads past the end of b.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return to_ascii_lower(x) == to_ascii_lower(y); });
}

// Uses the root locale, so no language-specific case rules apply; the output may be longer or
// shorter than the input.
std::string lower_unicode(std::string_view s) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

// U8_NEXT sets c negative for an ill-formed or cut-off sequence. An empty input counts as valid.
bool is_valid_utf8(std::string_view bytes) {
  int32_t i = 0, n = static_cast<int32_t>(bytes.size());
  while (i < n) {
    UChar32 c;
    U8_NEXT(bytes.data(), i, n, c);
    if (c < 0) return false;
  }
  return true;
}

// Each piece holds up to max_chars code points, and U8_FWD_1 steps over a whole sequence. For
// "héllo" with 2, the pieces are "hé", "ll" and "o". Empty input gives no pieces.
std::vector<std::string> split_chars(std::string_view s, size_t max_chars) {
  std::vector<std::string> out;
  int32_t i = 0, n = static_cast<int32_t>(s.size());
  while (i < n) {
    int32_t start = i;
    for (size_t k = 0; k < max_chars && i < n; ++k) U8_FWD_1(s.data(), i, n);
    out.emplace_back(s.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
  }
  return out;
}

// Each ill-formed sequence that U8_NEXT steps over becomes one fixed three-byte replacement.
// Well-formed sequences are copied byte for byte, so valid input comes back unchanged.
std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  int32_t len = static_cast<int32_t>(bytes.size()), i = 0;
  while (i < len) {
    int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, len, c);
    if (c < 0)
      out += "\xEF\xBF\xBD";
    else
      out.append(bytes.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
  }
  return out;
}

// Always yields at least one piece. An empty input gives one empty piece, and "a,,b," gives "a",
// "", "b", "".
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  for (size_t start = 0;;) {
    const size_t pos = s.find(sep, start);
    out.push_back(s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
    if (pos == std::string_view::npos) return out;
    start = pos + 1;
  }
}

// Empty text gives no lines, a final "\n" adds no empty last line, and one "\r" before each break
// is dropped: "a\r\nb\n" gives "a", "b".
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> out;
  for (size_t start = 0; start < text.size();) {
    const size_t pos = text.find('\n', start);
    auto line = text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    out.push_back(line);
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return out;
}

// Lower-case digits, high nibble first: byte 0xA5 becomes "a5".
std::string hex_encode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(bytes.size() * 2, '0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out[2 * i] = kHex[b >> 4];
    out[2 * i + 1] = kHex[b & 15];
  }
  return out;
}

// An odd length or any non-hex digit rejects the whole input. "4a" gives the single byte 74.
std::optional<std::string> hex_decode(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out(hex.size() / 2, '\0');
  for (size_t i = 0; i < out.size(); ++i) {
    const int hi = hex_digit_value(hex[2 * i]), lo = hex_digit_value(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<char>(hi * 16 + lo);
  }
  return out;
}

// At most eight digits, so the 32-bit value cannot overflow. An empty input is rejected, and "ff"
// gives 255.
std::optional<uint32_t> parse_hex_u32(std::string_view hex) {
  if (hex.empty() || hex.size() > 8) return std::nullopt;
  uint32_t v = 0;
  for (char c : hex) {
    const int d = hex_digit_value(c);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  return v;
}

namespace {

// Index is the six-bit value, so the digit for 0 is 'A' and for 63 is '/'.
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each byte's six-bit value, -1 for a character outside the alphabet.
constexpr std::array<int, 256> make_alphabet() {
  std::array<int, 256> t{};
  for (auto& v : t) v = -1;
  // Bytes not in the list stay -1, including '=' and white space.
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kDigits[i])] = i;
  return t;
}
constexpr auto kAlphabet = make_alphabet();

}  // namespace

namespace {
// The two digits of every 12-bit value: three bytes are written with two look-ups, not four.
constexpr std::array<char, 8192> make_digit_pairs() {
  std::array<char, 8192> t{};
  for (size_t v = 0; v < 4096; ++v) {
    // High six bits give the first digit and low six bits the second, so one 12-bit index yields
    // two output characters.
    t[2 * v] = kDigits[v >> 6];
    t[2 * v + 1] = kDigits[v & 63];
  }
  return t;
}
constexpr auto kDigitPairs = make_digit_pairs();
}  // namespace

void base64_append(std::string& out, std::string_view bytes) {
  const size_t at = out.size();
  // Four characters for each started group of three bytes: 4 bytes grow the output by 8.
  out.resize(at + 4 * ((bytes.size() + 2) / 3));
  char* o = out.data() + at;
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3, o += 4) {
    // For "Man" the bytes 77, 97, 110 give v = 0x4D616E. Its two 12-bit halves, 0x4D6 and 0x16E,
    // look up "TW" and "Fu".
    const uint32_t v = (uint32_t(s[i]) << 16) | (uint32_t(s[i + 1]) << 8) | s[i + 2];
    std::memcpy(o, &kDigitPairs[2 * (v >> 12)], 2);
    std::memcpy(o + 2, &kDigitPairs[2 * (v & 0xFFF)], 2);
  }
  // One leftover byte yields two digits and "==", two leftover bytes yield three digits and "=".
  if (const size_t rest = bytes.size() - i) {
    const uint32_t v = (uint32_t(s[i]) << 16) | (rest == 2 ? uint32_t(s[i + 1]) << 8 : 0);
    o[0] = kDigits[(v >> 18) & 63];
    o[1] = kDigits[(v >> 12) & 63];
    o[2] = rest == 2 ? kDigits[(v >> 6) & 63] : '=';
    o[3] = '=';
  }
}

std::string base64(std::string_view bytes) {
  std::string out;
  base64_append(out, bytes);
  return out;
}

namespace {

// The white space a browser drops from base64 data and around a data URL's media type.
constexpr bool is_url_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

std::string_view trim_url_white(std::string_view s) {
  while (!s.empty() && is_url_white(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_url_white(s.back())) s.remove_suffix(1);
  return s;
}

// Whether a media type ends in the base64 marker: ";", any blanks, then "base64" in any case.
bool has_base64_marker(std::string_view mime) {
  // "text/plain;base64" and "; BASE64" pass; a bare "base64" fails because nothing precedes it.
  // Only spaces, not tabs, may sit between the ";" and the marker.
  if (mime.size() < 6 || !equal_ignoring_ascii_case(mime.substr(mime.size() - 6), "base64")) return false;
  mime.remove_suffix(6);
  while (!mime.empty() && mime.back() == ' ') mime.remove_suffix(1);
  return !mime.empty() && mime.back() == ';';
}

std::string percent_decoded(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // An escape without two hex digits after it, such as "%zz" or a trailing "%4", is copied
    // unchanged.
    if (s[i] == '%' && i + 2 < s.size() && is_ascii_hex_digit(s[i + 1]) && is_ascii_hex_digit(s[i + 2])) {
      out += static_cast<char>(hex_digit_value(s[i + 1]) * 16 + hex_digit_value(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Base64 as a browser decodes it: white space anywhere is dropped, one or two "=" may end a
// text of whole groups, a last group of two or three characters gives one or two bytes; a
// lone last character or any other character fails the whole text.
bool forgiving_base64(std::string_view s, std::string& out) {
  // Upper bound: three bytes per four input characters plus three for a partial group. The output
  // is cut to the bytes written at the end.
  out.resize(s.size() / 4 * 3 + 3);
  auto* w = reinterpret_cast<unsigned char*>(out.data());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t i = 0;
  // Whole groups of four alphabet characters (all of a texture but its end) at once; the
  // rest, from the first group holding anything else, is cleaned of white space first.
  for (; s.size() - i >= 4; i += 4) {
    const int a = kAlphabet[p[i]], b = kAlphabet[p[i + 1]], c = kAlphabet[p[i + 2]], d = kAlphabet[p[i + 3]];
    // Any -1 (white space, "=", or a foreign byte) makes the OR negative and ends the fast path at
    // that group.
    if ((a | b | c | d) < 0) break;
    const auto v = static_cast<uint32_t>(a << 18 | b << 12 | c << 6 | d);
    *w++ = static_cast<unsigned char>(v >> 16);
    *w++ = static_cast<unsigned char>(v >> 8);
    *w++ = static_cast<unsigned char>(v);
  }
  std::string rest;
  for (char c : s.substr(i))
    if (!is_url_white(c)) rest += c;
  // Padding is removed only when the non-white count so far is a multiple of four, and at most two
  // "=" are removed.
  if ((i + rest.size()) % 4 == 0)
    for (int k = 0; k < 2 && !rest.empty() && rest.back() == '='; ++k) rest.pop_back();
  // One leftover character carries only six bits, too few for a byte.
  if ((i + rest.size()) % 4 == 1) return false;
  uint32_t acc = 0;
  int have = 0;
  for (unsigned char c : rest) {
    const int v = kAlphabet[c];
    if (v < 0) return false;
    acc = acc << 6 | static_cast<uint32_t>(v);
    if (++have == 4) {
      *w++ = static_cast<unsigned char>(acc >> 16);
      *w++ = static_cast<unsigned char>(acc >> 8);
      *w++ = static_cast<unsigned char>(acc);
      acc = 0;
      have = 0;
    }
  }
  // Three characters hold 18 bits, of which the top 16 form two bytes. Two characters hold 12
  // bits, of which the top 8 form one byte. The low bits are dropped.
  if (have == 3) {
    *w++ = static_cast<unsigned char>(acc >> 10);
    *w++ = static_cast<unsigned char>(acc >> 2);
  } else if (have == 2) {
    *w++ = static_cast<unsigned char>(acc >> 4);
  }
  out.resize(static_cast<size_t>(w - reinterpret_cast<unsigned char*>(out.data())));
  return true;
}

}  // namespace

bool decode_data_url_into(std::string_view text, std::string& out) {
  // Cleared first, so earlier contents never leak into the result.
  out.clear();
  // What a browser's address reading does first: control characters and blanks at both ends
  // go, tabs and line ends anywhere, and a "#" starts the fragment, which is no part of the data.
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  std::string joined;
  // The copy is made only when a tab or line break is present; text then views joined, which lives
  // to the end of the function.
  if (text.find_first_of("\t\n\r") != std::string_view::npos) {
    for (char c : text)
      if (c != '\t' && c != '\n' && c != '\r') joined += c;
    text = joined;
  }
  // With no "#", find returns npos and the whole text is kept.
  text = text.substr(0, text.find('#'));
  if (text.size() < 5 || !equal_ignoring_ascii_case(text.substr(0, 5), "data:")) return false;
  text.remove_prefix(5);
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  const bool base64 = has_base64_marker(trim_url_white(text.substr(0, comma)));
  auto body = text.substr(comma + 1);
  std::string unescaped;
  // Percent-decoding runs before base64 decoding, so an escaped "=" counts as padding. body then
  // views unescaped, which outlives its use.
  if (body.find('%') != std::string_view::npos) body = unescaped = percent_decoded(body);
  if (base64) return forgiving_base64(body, out);
  out.assign(body);
  return true;
}

// Wraps the decoder: a failed decode becomes nullopt, whatever out holds at that point.
std::optional<std::string> decode_data_url(std::string_view text) {
  std::string out;
  if (!decode_data_url_into(text, out)) return std::nullopt;
  return out;
}

}  // namespace quor::util
