#include "util/text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace quor::util {

std::string_view trim_ascii(std::string_view s) {
  constexpr std::string_view ws = " \t\n\r\f\v";
  auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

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

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return to_ascii_lower(x) == to_ascii_lower(y); });
}

std::string lower_unicode(std::string_view s) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  int32_t i = 0, n = static_cast<int32_t>(bytes.size());
  while (i < n) {
    UChar32 c;
    U8_NEXT(bytes.data(), i, n, c);
    if (c < 0) return false;
  }
  return true;
}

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

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  for (size_t start = 0;;) {
    const size_t pos = s.find(sep, start);
    out.push_back(s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
    if (pos == std::string_view::npos) return out;
    start = pos + 1;
  }
}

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

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each byte's six-bit value, -1 for a character outside the alphabet and -2 for one the
// decoder skips.
constexpr std::array<int, 256> make_alphabet() {
  std::array<int, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kDigits[i])] = i;
  for (char c : {'\n', '\r', ' ', '='}) t[static_cast<unsigned char>(c)] = -2;
  return t;
}
constexpr auto kAlphabet = make_alphabet();

}  // namespace

std::string base64(std::string_view bytes) {
  std::string out;
  out.reserve(4 * ((bytes.size() + 2) / 3));
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t(s[i]) << 16) | (uint32_t(s[i + 1]) << 8) | s[i + 2];
    for (int shift : {18, 12, 6, 0}) out += kDigits[(v >> shift) & 63];
  }
  if (const size_t rest = bytes.size() - i) {
    const uint32_t v = (uint32_t(s[i]) << 16) | (rest == 2 ? uint32_t(s[i + 1]) << 8 : 0);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool decode_data_url_into(std::string_view text, std::string& out) {
  out.clear();
  if (text.empty()) return false;
  auto comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  auto payload = text.substr(comma + 1);
  const auto* s = reinterpret_cast<const unsigned char*>(payload.data());
  const size_t n = payload.size();
  out.resize(n / 4 * 3 + 3);
  auto* w = reinterpret_cast<unsigned char*>(out.data());
  size_t i = 0;
  // Whole groups of four alphabet characters (all of a texture but its end) at once; the
  // first group holding anything else goes on one character at a time.
  for (; n - i >= 4; i += 4) {
    const int a = kAlphabet[s[i]], b = kAlphabet[s[i + 1]], c = kAlphabet[s[i + 2]], d = kAlphabet[s[i + 3]];
    if ((a | b | c | d) < 0) break;
    const auto v = static_cast<uint32_t>(a << 18 | b << 12 | c << 6 | d);
    w[0] = static_cast<unsigned char>(v >> 16);
    w[1] = static_cast<unsigned char>(v >> 8);
    w[2] = static_cast<unsigned char>(v);
    w += 3;
  }
  uint32_t acc = 0;
  int have = 0;
  for (; i < n; ++i) {
    int v = kAlphabet[s[i]];
    if (v == -2) continue;
    if (v < 0) {
      out.clear();
      return false;
    }
    acc = (acc << 6) | static_cast<uint32_t>(v);
    if (++have == 4) {
      *w++ = static_cast<unsigned char>(acc >> 16);
      *w++ = static_cast<unsigned char>(acc >> 8);
      *w++ = static_cast<unsigned char>(acc);
      acc = 0;
      have = 0;
    }
  }
  // A short last group: 3 characters carry 2 bytes, 2 carry 1, and a lone character its
  // six bits followed by two zero bits.
  if (have == 3) {
    acc <<= 6;
    *w++ = static_cast<unsigned char>(acc >> 16);
    *w++ = static_cast<unsigned char>(acc >> 8);
  } else if (have == 2) {
    *w++ = static_cast<unsigned char>(acc >> 4);
  } else if (have == 1) {
    *w++ = static_cast<unsigned char>(acc << 2);
  }
  out.resize(static_cast<size_t>(w - reinterpret_cast<unsigned char*>(out.data())));
  return true;
}

std::optional<std::string> decode_data_url(std::string_view text) {
  std::string out;
  if (!decode_data_url_into(text, out)) return std::nullopt;
  return out;
}

}  // namespace quor::util
