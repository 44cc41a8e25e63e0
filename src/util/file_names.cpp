#include "util/file_names.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <map>

#include "base/fileio.h"
#include "platform/files.h"

namespace quor::util {

std::string fold_file_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  const auto* s = reinterpret_cast<const uint8_t*>(name.data());
  const auto len = static_cast<int32_t>(name.size());
  for (int32_t i = 0; i < len;) {
    const int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(s, i, len, c);
    // NTFS upcases UTF-16 units one by one: characters outside the BMP keep their case.
    if (c < 0 || c > 0xFFFF) {
      out.append(name.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
      continue;
    }
    UChar32 up = u_toupper(c);
    // Windows' table gives a letter only its own capital: a variant whose capital belongs to
    // another small letter (final sigma, long s, the micro sign, dotless i) stays as it is,
    // so "ς.jar" and "σ.jar" are two files there.
    if (up != c && u_tolower(up) != c) up = c;
    char buf[U8_MAX_LENGTH];
    int32_t n = 0;
    U8_APPEND_UNSAFE(buf, n, up);  // a mapping of a valid character is one
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

bool same_file_name(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return platform::file_names_ignore_case() && fold_file_name(a) == fold_file_name(b);
}

std::string file_name_key(std::string_view name) {
  return platform::file_names_ignore_case() ? fold_file_name(name) : std::string(name);
}

std::optional<std::string> name_found(const std::filesystem::path& dir, std::string_view name) {
  std::error_code ec;
  if (auto stored = platform::stored_name(dir / base::utf8_path(name), ec)) return base::path_utf8(*stored);
  if (!platform::file_names_ignore_case() || platform::system_file_names_ignore_case()) return std::nullopt;
  for (const auto& e : platform::list_folder(dir, ec))
    if (same_file_name(base::path_utf8(e.name), name)) return base::path_utf8(e.name);
  return std::nullopt;
}

std::optional<std::string> other_name_taken(const std::filesystem::path& dir, std::string_view name) {
  auto found = name_found(dir, name);
  if (!found || *found == name) return std::nullopt;
  return found;
}

namespace {
// One part of a path as UTF-8, a separator as "/".
std::string part_text(const std::filesystem::path& part) {
  const std::u8string u = part.generic_u8string();
  return {u.begin(), u.end()};
}
}  // namespace

bool path_inside(const std::filesystem::path& p, const std::filesystem::path& root) {
  auto pi = p.begin();
  for (auto ri = root.begin(); ri != root.end(); ++ri) {
    if (ri->empty()) continue;  // the empty part after a trailing separator
    if (pi == p.end() || !same_file_name(part_text(*ri), part_text(*pi))) return false;
    ++pi;
  }
  return true;
}

std::optional<std::pair<std::string, std::string>> case_duplicate(const std::vector<std::string>& paths) {
  std::map<std::string, const std::string*> seen;
  for (const auto& p : paths) {
    auto [it, fresh] = seen.emplace(fold_file_name(p), &p);
    if (!fresh) return std::make_pair(*it->second, p);
  }
  return std::nullopt;
}

}  // namespace quor::util
