#include "kilngen/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/json.h"

namespace quor::kilngen {

std::string shortest_decimal(double v) {
  if (!std::isfinite(v)) return "0";
  if (v == 0) v = 0;  // "-0" reads oddly in a generated file
  // Fixed notation without a precision is the shortest text that round-trips.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::string float_literal(double v) {
  if (!std::isfinite(v)) return "0f";
  const double max = std::numeric_limits<float>::max();
  if (v > max || v < -max) {
    float clamped = v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, clamped, std::chars_format::fixed);
    return std::string(buf, r.ptr) + "f";
  }
  if (v != 0 && static_cast<float>(v) == 0) return "0f";
  return shortest_decimal(v) + "f";
}

std::string fixed_decimal(double v, int decimals) {
  if (!std::isfinite(v)) v = 0;
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string out(buf, r.ptr);
  if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

std::string json_string(std::string_view s) { return Json(std::string(s)).dump(); }

namespace {

// Backslash escapes shared by the string forms below: the quote of the form, the backslash,
// the three common control characters by letter, every other control character through
// `control` (each language has its own safe form for it).
template <class Control>
std::string escape_quoted(std::string_view s, char quote, Control control) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c == static_cast<unsigned char>(quote)) {
          out += '\\';
          out += quote;
        } else if (c < 0x20 || c == 0x7F) {
          control(out, c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

void unicode_escape(std::string& out, unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04X", c);
  out += buf;
}

// \uXXXX would be translated before lexing in Java and could end the literal; octal escapes
// are safe for every control character.
void octal_escape(std::string& out, unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\%03o", c);
  out += buf;
}

}  // namespace

std::string groovy_single_quoted(std::string_view s) { return escape_quoted(s, '\'', unicode_escape); }

std::string toml_basic(std::string_view s) { return escape_quoted(s, '"', unicode_escape); }

std::string java_string_content(std::string_view s) { return escape_quoted(s, '"', octal_escape); }

}  // namespace quor::kilngen
