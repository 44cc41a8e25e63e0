/*
 * Turns the names a user typed into the identifiers, class names, package parts and keys of a
 * generated mod, and holds the text helpers that place hand-written Java into generated classes.
 * Pure ASCII text takes byte-wise paths, and other text goes through ICU with the root locale, so
 * case mapping never depends on the machine's locale. Most name functions are sanitize_identifier
 * with a fallback chosen per element kind.
 */
#include "kilngen/naming.h"
#include "util/text.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quor::kilngen {

namespace {

bool is_ascii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

std::string utf8_of(const icu::UnicodeString& u) {
  std::string out;
  u.toUTF8String(out);
  return out;
}

icu::UnicodeString unicode_of(std::string_view s) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

// Upper-cases the first character (one code point, possibly several after mapping).
std::string upper_first(std::string_view part) {
  if (part.empty()) return {};
  auto first = static_cast<unsigned char>(part[0]);
  if (first < 0x80) {
    std::string out(part);
    out[0] = util::to_ascii_upper(out[0]);
    return out;
  }
  // The length of the first code point is read from its UTF-8 lead byte, and a continuation byte
  // in first place counts as one. The cap keeps a cut-off sequence from reading past the end.
  size_t len = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  len = std::min(len, part.size());
  auto head = unicode_of(part.substr(0, len));
  // The full mapping can lengthen the text: "ß" becomes "SS".
  head.toUpper(icu::Locale::getRoot());
  return utf8_of(head) + std::string(part.substr(len));
}

// JavaScript's white space and line terminators, the set its trim removes.
bool page_space(UChar32 c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF: return true;
    default: return c >= 0x2000 && c <= 0x200A;
  }
}

}  // namespace

// Code points are stepped over from the front, then from the back, up to the first one that is not
// page space. A malformed sequence decodes to a negative value, which is no space, so trimming
// stops there and the bytes are kept. The back loop stops at begin, so all-space text gives an
// empty view.
std::string_view trim_as_page(std::string_view text) {
  const auto n = static_cast<int32_t>(text.size());
  int32_t begin = 0, end = n;
  while (begin < end) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(text.data(), next, end, c);
    if (!page_space(c)) break;
    begin = next;
  }
  while (end > begin) {
    int32_t prev = end;
    UChar32 c;
    U8_PREV(text.data(), begin, prev, c);
    if (!page_space(c)) break;
    end = prev;
  }
  return text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

std::string sanitize_identifier(std::string_view text, std::string_view fallback) {
  std::string out;
  out.reserve(text.size());
  // Pure ASCII skips ICU: each byte other than a letter or digit becomes one "_", so "Iron Ore!"
  // gives "iron_ore_" before the trim.
  if (is_ascii(text)) {
    for (unsigned char c : text) {
      if (util::is_ascii_upper(c))
        out += util::to_ascii_lower(static_cast<char>(c));
      else
        out += util::is_ascii_alnum(c) ? static_cast<char>(c) : '_';
    }
  } else {
    auto u = unicode_of(text);
    // The whole string is lower-cased before the walk, and every code point that is not an ASCII
    // letter or digit becomes one "_", accented letters included: "Épée" gives "_p_e", then "p_e".
    u.toLower(icu::Locale::getRoot());
    for (int32_t i = 0; i < u.length();) {
      UChar32 c = u.char32At(i);
      i = u.moveIndex32(i, 1);
      out += util::is_ascii_alnum(c) ? static_cast<char>(c) : '_';
    }
  }
  // Only the ends are trimmed, so runs inside stay ("a  b" gives "a__b"). Empty text, or text made
  // only of "_", gives the fallback as passed.
  auto b = out.find_first_not_of('_');
  if (b == std::string::npos) return std::string(fallback);
  auto e = out.find_last_not_of('_');
  return out.substr(b, e - b + 1);
}

// Every sep starts a new part, a leading or trailing one included: with ':' the text "a::b:" gives
// the parts "a", "", "b" and "", and the result keeps only "a" and "b".
std::vector<std::string> sanitized_segments(std::string_view text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    auto pos = text.find(sep, start);
    auto part = text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
    auto s = sanitize_identifier(part, "");
    if (!s.empty()) out.push_back(std::move(s));
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return out;
}

// The loop runs while start <= size, so a trailing "_" still gives an empty last part. Parts are
// not lower-cased, so "IRON_ore" gives "IRONOre", and "_" alone gives nothing, hence "X".
std::string to_pascal_case(std::string_view text) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    auto pos = text.find('_', start);
    auto part = text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
    out += upper_first(part);
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return out.empty() ? "X" : out;
}

std::string property_name(std::string_view name) { return sanitize_identifier(name, "unnamed"); }

bool is_resource_location_part(std::string_view s) {
  return util::all_ascii(s, [](char c) {
    return util::is_ascii_lower(c) || util::is_ascii_digit(c) || c == '_' || c == '-' || c == '.' || c == '/';
  });
}

std::string ref_key(std::string_view text) { return sanitize_identifier(text, ""); }

std::string tab_id(std::string_view name) { return sanitize_identifier(name, "custom_tab"); }

// The digit rule runs first, so "3" becomes "mod_3" and never gets "_mod". "a" becomes "a_mod",
// and past 64 characters the cut drops any trailing "_".
std::string loader_mod_id(std::string id) {
  if (!id.empty() && util::is_ascii_digit(id[0])) id = "mod_" + id;
  if (id.size() < 2) id += "_mod";
  if (id.size() > 64) {
    id.resize(64);
    while (id.back() == '_') id.pop_back();
  }
  return id;
}

int64_t clamp_int(int64_t v) {
  return std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}
int64_t clamp_int(uint64_t v) { return static_cast<int64_t>(std::min<uint64_t>(v, std::numeric_limits<int32_t>::max())); }

std::string keep_identifier_chars(std::string_view text) {
  std::string out;
  for (unsigned char c : text)
    if (c == '_' || util::is_ascii_alnum(c)) out += static_cast<char>(c);
  return out;
}

std::string to_upper(std::string_view text) {
  if (is_ascii(text)) {
    return util::upper_ascii(text);
  }
  auto u = unicode_of(text);
  u.toUpper(icu::Locale::getRoot());
  return utf8_of(u);
}

// Only ASCII identifier characters reach to_pascal_case. For example, "2 fast cars" keeps
// "2fastcars" and gets "_" for its leading digit, giving "_2fastcars", while "my_gem" gives
// "MyGem".
std::string custom_class_name(std::string_view name) {
  std::string kept = keep_identifier_chars(name);
  if (kept.empty()) kept = "CustomClass";
  std::string pascal;
  for (char c : to_pascal_case(kept))
    if (c != '_') pascal += c;
  if (pascal.empty()) pascal = "CustomClass";
  if (util::is_ascii_digit(pascal[0])) pascal.insert(pascal.begin(), '_');
  return pascal;
}

// The whole id is compared with each word; "_" is listed too, so an id "_" becomes "__".
std::string java_package_segment(std::string_view id) {
  static const char* kKeywords[] = {"abstract", "assert",     "boolean",  "break",     "byte",     "case",
                                    "catch",    "char",       "class",    "const",     "continue", "default",
                                    "do",       "double",     "else",     "enum",      "extends",  "final",
                                    "finally",  "float",      "for",      "goto",      "if",       "implements",
                                    "import",   "instanceof", "int",      "interface", "long",     "native",
                                    "new",      "package",    "private",  "protected", "public",   "return",
                                    "short",    "static",     "strictfp", "super",     "switch",   "synchronized",
                                    "this",     "throw",      "throws",   "transient", "try",      "void",
                                    "volatile", "while",      "true",     "false",     "null",     "_"};
  std::string s(id);
  bool keyword = false;
  for (const char* k : kKeywords)
    if (s == k) keyword = true;
  if (keyword || (!s.empty() && util::is_ascii_digit(s[0]))) s.insert(s.begin(), '_');
  return s;
}

// Every line gets width spaces, and lines are joined by "\n" with none after the last. The next
// function instead uses twelve spaces and ends every line with "\n".
std::string indent_lines(std::string_view code, int width) {
  std::string out;
  std::string pad(static_cast<size_t>(width), ' ');
  bool first = true;
  for (auto line : util::split_lines(code)) {
    if (!first) out += '\n';
    first = false;
    out += pad;
    out += line;
  }
  return out;
}

std::string indent_lines_terminated(std::string_view code) {
  std::string out;
  for (auto line : util::split_lines(code)) {
    out += "            ";
    out += line;
    out += '\n';
  }
  return out;
}

// A line goes when its text, trimmed of ASCII space, starts with either prefix, so a fully
// qualified return goes too. The lines that are kept are joined again unchanged.
std::string drop_result_returns(std::string_view code) {
  std::string out;
  bool first = true;
  for (auto line : util::split_lines(code)) {
    auto t = util::trim_ascii(line);
    if (t.starts_with("return InteractionResult") || t.starts_with("return net.minecraft")) continue;
    if (!first) out += '\n';
    first = false;
    out += line;
  }
  return out;
}

// Leading blank lines are dropped. The first other line is dropped too when, after blanks and
// tabs, it begins with "package " and its space.
std::string strip_package_line(std::string_view code) {
  auto lines = util::split_lines(code);
  size_t i = 0;
  while (i < lines.size() && util::trim_ascii(lines[i]).empty()) ++i;
  if (i < lines.size()) {
    auto l = lines[i];
    auto b = l.find_first_not_of(" \t\f\v");
    if (b != std::string_view::npos && l.substr(b).starts_with("package ")) ++i;
  }
  std::string out;
  for (size_t k = i; k < lines.size(); ++k) {
    if (k > i) out += '\n';
    out += lines[k];
  }
  return out;
}

std::optional<int64_t> json_integer(const Json& v) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
      return static_cast<int64_t>(u);
    }
    return v.get<int64_t>();
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (!std::isfinite(d) || std::floor(d) != d) return std::nullopt;
    // 2^63 is the first value that no longer fits.
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
    return static_cast<int64_t>(d);
  }
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    size_t i = 0;
    bool neg = false;
    // At most one sign is taken, and a bare sign is refused. Any other character, a space
    // included, refuses the whole text.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i == s.size()) return std::nullopt;
    // Accumulate negatively so that the most negative value is reachable.
    int64_t acc = 0;
    for (; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
      int d = s[i] - '0';
      // This stops before acc * 10 - d could fall below the minimum. The division rounds toward
      // zero, which for this negative quotient is the exact bound.
      if (acc < (std::numeric_limits<int64_t>::min() + d) / 10) return std::nullopt;
      acc = acc * 10 - d;
    }
    // Only the minimum has no positive counterpart: "9223372036854775808" reaches it and is
    // refused, while the same digits after "-" are returned.
    if (!neg) {
      if (acc == std::numeric_limits<int64_t>::min()) return std::nullopt;
      return -acc;
    }
    return acc;
  }
  return std::nullopt;
}

int64_t slot_count(const GuiDoc& screen) {
  const auto& list = screen.element_list();
  return std::count_if(list.begin(), list.end(), [](const GuiElement& e) { return e.type == "slot"; });
}

// The search stops at the first screen with the name even when it has no element list, so a later
// screen of that name is never read.
std::optional<int64_t> gui_slot_count_opt(const std::vector<GuiDoc>& gui_screens, std::string_view gui_name) {
  for (const auto& screen : gui_screens) {
    if (screen.name != gui_name) continue;
    if (!screen.elements) return std::nullopt;
    return slot_count(screen);
  }
  return std::nullopt;
}

int64_t gui_slot_count(const std::vector<GuiDoc>& gui_screens, std::string_view gui_name) {
  return gui_slot_count_opt(gui_screens, gui_name).value_or(27);
}

bool in_custom_tab(std::string_view tab_name, const Json& ref) {
  return in_custom_tab(tab_name, ref.is_string() ? std::optional<std::string>(ref.get<std::string>()) : std::nullopt);
}

// Seven is the length of "custom:". The size test makes the match exact, so tab "gem" matches
// "custom:gem" but not "custom:gems".
bool in_custom_tab(std::string_view tab_name, const std::optional<std::string>& ref) {
  if (!ref) return false;
  const auto& s = *ref;
  return s.size() == tab_name.size() + 7 && s.starts_with("custom:") && std::string_view(s).substr(7) == tab_name;
}

// The result is whatever follows the first seven characters; text shorter than that gives "".
std::string custom_tab_name(std::string_view reference) {
  return std::string(reference.size() >= 7 ? reference.substr(7) : std::string_view{});
}

}  // namespace quor::kilngen
