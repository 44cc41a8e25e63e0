#include "mods/jar_meta.h"

#include <algorithm>
#include <vector>

#include "base/error.h"
#include "base/failure.h"
#include "util/text.h"

namespace quor::mods {

namespace {

constexpr uint64_t kMaxMetadataBytes = 16u << 20;

}  // namespace

std::optional<std::string> read_jar_entry(const util::ZipIndex& jar, std::string_view entry_name, JarReading& reading) {
  return reading.value_or<std::optional<std::string>>(
      "an unreadable metadata entry counts as missing, so the scan tries the next kind", std::nullopt,
      [&] { return jar.read(entry_name, kMaxMetadataBytes); });
}

std::optional<std::string> read_jar_entry(const util::ZipIndex& jar, std::string_view entry_name) {
  JarReading unused;  // a caller that does not remember the reading
  return read_jar_entry(jar, entry_name, unused);
}

std::optional<Json> parse_metadata_json(std::string_view text) {
  // Capped like every outside document: a jar of a few kilobytes that nests its metadata
  // thousands deep reads as having none, in time and memory in proportion to its size.
  return value_or_fallback<std::optional<Json>>("metadata that is no readable JSON counts as missing", std::nullopt,
                                                [&] { return std::optional<Json>(parse_lenient(text)); });
}

std::string strip_placeholder(std::string_view text) {
  std::string t(util::trim_unicode(text));
  if (t.starts_with("${")) return {};
  return t;
}

// ---- mods.toml --------------------------------------------------------------------------

namespace {

// `"text" #comment` (how the standard mod template writes nearly every line): the quoted
// text, when what follows the closing quote is only blanks, commas and a comment.
std::optional<std::string> quoted_before_comment(std::string_view raw) {
  if (raw.size() < 2 || (raw[0] != '"' && raw[0] != '\'')) return std::nullopt;
  char q = raw[0];
  size_t close = 1;
  while (close < raw.size() && raw[close] != q) close += (q == '"' && raw[close] == '\\') ? 2 : 1;
  if (close >= raw.size()) return std::nullopt;
  std::string_view rest = raw.substr(close + 1);
  size_t k = rest.find_first_not_of(" \t,");
  if (k != std::string_view::npos && rest[k] != '#') return std::nullopt;
  return std::string(raw.substr(1, close - 1));
}

std::string plain_value(std::string_view raw) {
  if (auto q = quoted_before_comment(raw)) return *q;
  std::string v(raw);
  while (!v.empty() && v.back() == ',') v.pop_back();
  v = std::string(util::trim_unicode(v));
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
    return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

ModTomlInfo parse_mods_toml(std::string_view text) {
  ModTomlInfo info;
  std::string mod_authors, top_authors;
  bool in_mods = false;
  auto lines = util::split(text, '\n');  // a long text keeps its lines unchanged, "\r" included
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line(util::trim_unicode(lines[i]));
    if (line.empty() || line[0] == '#') continue;
    if (line.starts_with("[[mods]]")) {
      if (in_mods) break;
      in_mods = true;
      continue;
    }
    if (line[0] == '[') {
      if (in_mods) break;
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key(util::trim_unicode(std::string_view(line).substr(0, eq)));
    std::string raw(util::trim_unicode(std::string_view(line).substr(eq + 1)));
    std::string value;
    std::string_view delim = raw.starts_with("'''") ? "'''" : raw.starts_with("\"\"\"") ? "\"\"\"" : "";
    if (!delim.empty()) {
      std::string_view rest = std::string_view(raw).substr(3);
      if (auto close = rest.find(delim); close != std::string_view::npos) {
        value = util::trim_unicode(rest.substr(0, close));
      } else {
        std::string collected(rest);
        while (++i < lines.size()) {
          auto end = lines[i].find(delim);
          collected += '\n';
          collected.append(lines[i].substr(0, end));
          if (end != std::string_view::npos) break;
        }
        value = util::trim_unicode(collected);
      }
    } else {
      value = plain_value(raw);
    }
    if (key == "authors")
      (in_mods ? mod_authors : top_authors) = value;
    else if (key == "logoFile")
      info.logo_file = value;
    else if (!in_mods)
      continue;
    else if (key == "modId")
      info.mod_id = value;
    else if (key == "version")
      info.version = value;
    else if (key == "displayName")
      info.display_name = value;
    else if (key == "description")
      info.description = value;
  }
  info.authors = mod_authors.empty() ? top_authors : mod_authors;
  return info;
}

// ---- icons and authors ------------------------------------------------------------------

std::optional<std::string> jar_icon_data_uri(const util::ZipIndex& jar, std::string_view path) {
  JarReading unused;  // a caller that does not remember the reading
  return jar_icon_data_uri(jar, path, unused);
}

std::optional<std::string> jar_icon_data_uri(const util::ZipIndex& jar, std::string_view path, JarReading& reading) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return std::nullopt;
  // The directory's stated size decides before anything is read or inflated.
  auto entry = jar.find(path);
  if (!entry || entry->size == 0 || entry->size > kMaxIconBytes) return std::nullopt;
  // Read into one buffer per thread, kept from icon to icon: only the data URI is new memory.
  thread_local std::string bytes;
  const bool read = reading.value_or("an unreadable icon is no icon; the list still shows the mod", false,
                                     [&] { return jar.read_into(path, kMaxIconBytes, bytes); });
  if (!read || bytes.empty()) return std::nullopt;
  std::string lower = util::lower_unicode(path);
  std::string_view type = "image/png";
  if (lower.ends_with(".jpg") || lower.ends_with(".jpeg"))
    type = "image/jpeg";
  else if (lower.ends_with(".gif"))
    type = "image/gif";
  else if (lower.ends_with(".svg"))
    type = "image/svg+xml";
  // Written in the room it keeps: an icon is up to 200 kB, its data URI a third more.
  std::string uri;
  uri.reserve(type.size() + 13 + 4 * ((bytes.size() + 2) / 3));
  uri.append("data:").append(type).append(";base64,");
  util::base64_append(uri, bytes);
  return uri;
}

std::optional<std::string> author_name(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_object()) {
    auto it = value.find("name");
    if (it != value.end() && it->is_string()) return it->get<std::string>();
  }
  return std::nullopt;
}

std::string join_authors(const Json* value) {
  std::vector<std::string> names;
  if (!value) return {};
  if (value->is_string()) return value->get<std::string>();
  if (value->is_array()) {
    for (const auto& e : *value)
      if (auto n = author_name(e)) names.push_back(*n);
  } else if (value->is_object()) {
    for (const auto& [k, v] : value->items()) names.push_back(k);
    std::sort(names.begin(), names.end());
  }
  return util::join(names, ", ");
}

namespace {
// "+128" and "128" read as 128; anything else, or more than fits 32 bits, as 0.
uint32_t icon_size_key(std::string_view k) {
  if (!k.empty() && k[0] == '+') k.remove_prefix(1);
  if (k.empty()) return 0;
  uint64_t v = 0;
  for (char c : k) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + static_cast<uint64_t>(c - '0');
    if (v > 0xFFFFFFFFull) return 0;
  }
  return static_cast<uint32_t>(v);
}
}  // namespace

std::optional<std::string> fabric_icon_path(const Json* value) {
  if (!value) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  if (!value->is_object() || value->empty()) return std::nullopt;
  std::vector<std::string> keys;
  for (const auto& [k, v] : value->items()) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  const std::string* best = nullptr;
  uint32_t best_n = 0;
  for (const auto& k : keys) {
    uint32_t n = icon_size_key(k);
    if (!best || n >= best_n) {
      best = &k;
      best_n = n;
    }
  }
  const Json& v = (*value)[*best];
  if (v.is_string()) return v.get<std::string>();
  return std::nullopt;
}

}  // namespace quor::mods
