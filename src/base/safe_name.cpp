/*
 * Decides whether outside text may name a file or a relative path on disk, using Windows' naming
 * rules on every system. is_safe_file_name combines the refused-byte test, the UTF-8 test, the
 * trailing-character rule and the device-name test. The path functions split on either separator
 * and run each component through it, and safe_archive_join and check_mod_file_name build on those
 * answers. is_reachable_file_name loosens the rule off Windows for names that already exist.
 */
#include "base/safe_name.h"

#include <array>
#include <cstdint>

#include "base/error.h"
#include "base/fileio.h"
#include "platform/os.h"

namespace quor::base {

namespace {

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows maps these names to devices whatever extension follows, and ignores blanks
// before the extension.
bool is_device_name(std::string_view name) {
  // The stem ends at the first dot, so "nul.tar.gz" is checked as "NUL"; trailing blanks are then
  // trimmed, so "COM1 .txt" is checked as "COM1".
  auto stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  std::string up;
  for (char c : stem) up += ascii_upper(c);
  static constexpr std::array<std::string_view, 6> plain = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (auto p : plain)
    if (up == p) return true;
  // Exactly one ASCII digit after COM or LPT, so "lpt0" and "COM9" match, but "COM10" is five
  // bytes without the 0xC2 lead and does not.
  if (up.size() == 4 && (up.starts_with("COM") || up.starts_with("LPT")) && up[3] >= '0' && up[3] <= '9') return true;
  // COM and LPT followed by a superscript digit (¹ ² ³ in UTF-8) are devices too.
  if (up.size() == 5 && (up.starts_with("COM") || up.starts_with("LPT")) && up[3] == '\xC2' &&
      (up[4] == '\xB9' || up[4] == '\xB2' || up[4] == '\xB3'))
    return true;
  return false;
}

// Well-formed UTF-8: a name that is not would reach Windows (and the page) as other
// characters than the ones checked here.
bool is_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes, and the bits the lead byte gives.
    size_t more = 0;
    uint32_t cp = c;
    // Lead bytes C0, C1 and F5 to FF, and a stray continuation byte (80 to BF), fall to the last
    // branch and are refused; bytes below 0x80 keep more at 0.
    if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
    } else if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0x80) {
      return false;
    }
    // The lead byte gives 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes; for example,
    // 0xE2 & 0x0F gives 0x2.
    if (more > 0) cp = c & (0x3Fu >> more);
    // The continuation bytes must all lie after position i: with 3 bytes left and more = 3, the
    // sequence is cut short.
    if (s.size() - i <= more) return false;
    for (size_t k = 1; k <= more; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += more + 1;
  }
  return true;
}

bool is_refused_char(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return true;
  for (char r : std::string_view("/\\:<>\"|?*"))
    if (c == static_cast<unsigned char>(r)) return true;
  return false;
}

}  // namespace

bool is_safe_file_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxFileNameBytes || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (is_refused_char(c)) return false;
  if (!is_utf8(name)) return false;
  if (name.back() == '.' || name.back() == ' ') return false;
  return !is_device_name(name);
}

bool is_reachable_file_name(std::string_view name) {
  if (std::string_view(platform::os_name()) == "windows") return is_safe_file_name(name);
  if (name.empty() || name.size() > kMaxFileNameBytes || name == "." || name == "..") return false;
  // The view is built with length 3 so that the NUL byte belongs to the set instead of ending it;
  // off Windows, control characters and ":" are let through.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> safe_relative_path(std::string_view path) {
  if (path.empty()) return std::nullopt;
  auto is_sep = [](char c) { return c == '/' || c == '\\'; };
  if (is_sep(path.front())) return std::nullopt;
  if (is_sep(path.back())) path.remove_suffix(1);
  std::string out;
  size_t start = 0;
  // Runs once past the last separator, so the final component is checked too; an empty component
  // fails is_safe_file_name, so "a//" (still "a/" after the trim) is refused, while "mods\x.jar/"
  // gives "mods/x.jar".
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !is_sep(path[end])) ++end;
    if (!is_safe_file_name(path.substr(start, end - start))) return std::nullopt;
    if (!out.empty()) out += '/';
    out.append(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::optional<std::string> normal_relative_path(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return std::nullopt;
  std::string out;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    // Empty and "." parts are skipped before the name check, so "./a//b/" gives "a/b", while ".."
    // still reaches is_safe_file_name and is refused.
    if (!part.empty() && part != ".") {
      if (!is_safe_file_name(part)) return std::nullopt;
      if (!out.empty()) out += '/';
      out.append(part);
    }
    start = end + 1;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::filesystem::path> safe_archive_join(const std::filesystem::path& base, std::string_view path) {
  auto rel = safe_relative_path(path);
  if (!rel) return std::nullopt;
  return base / base::utf8_path(*rel);
}

std::filesystem::path check_mod_file_name(const std::filesystem::path& mods_dir, std::string_view filename) {
  if (!is_safe_file_name(filename) || filename.find("..") != std::string_view::npos)
    throw AppError::not_found("Ungültiger Dateiname");
  return mods_dir / base::utf8_path(filename);
}

}  // namespace quor::base
