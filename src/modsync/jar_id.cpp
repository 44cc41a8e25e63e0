/*
 * Reads a jar's mod id from the first metadata entry that names one, in the order fabric.mod.json,
 * quilt.mod.json, META-INF/neoforge.mods.toml, META-INF/mods.toml, and lower-cases it. Each entry
 * read is capped at 16 MiB. An unreadable entry, or one that names no id, moves on to the next,
 * and a jar that cannot be opened gives none.
 */
#include "modsync/jar_id.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/failure.h"
#include "base/json.h"
#include "util/archive.h"

namespace quor::modsync {

namespace {

std::string lower(const std::string& s) {
  std::string out;
  // The root locale keeps the result independent of the user's locale (for example, Turkish dotted
  // and dotless i).
  icu::UnicodeString::fromUTF8(s).toLower(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

// Fabric keeps the id at the top level and Quilt under "quilt_loader". The id must be a non-empty
// string, and a parse error gives none.
std::optional<std::string> json_id(const std::string& text, bool quilt) {
  return value_or_fallback<std::optional<std::string>>(
      "metadata that does not parse names no mod", std::nullopt, [&]() -> std::optional<std::string> {
        Json j = Json::parse(text);
        const Json* obj = &j;
        if (quilt) {
          if (!j.is_object() || !j.contains("quilt_loader")) return std::nullopt;
          obj = &j["quilt_loader"];
        }
        if (!obj->is_object() || !obj->contains("id") || !(*obj)["id"].is_string()) return std::nullopt;
        std::string id = (*obj)["id"].get<std::string>();
        if (id.empty()) return std::nullopt;
        return id;
      });
}

// The first `modId = "..."` of the file (the first [[mods]] table carries it).
std::optional<std::string> toml_id(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    std::string line = text.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
    pos = eol == std::string::npos ? text.size() : eol + 1;
    size_t k = line.find_first_not_of(" \t");
    // The key must be the first non-blank text on the line and exactly "modId", so lines such as
    // "# modId" or "displayName" are skipped.
    if (k == std::string::npos || line.compare(k, 5, "modId") != 0) continue;
    size_t eq = line.find('=', k + 5);
    // Only blanks may lie between the key and '='; "modIdx = ..." is not taken.
    if (eq == std::string::npos || line.find_first_not_of(" \t", k + 5) != eq) continue;
    size_t q1 = line.find_first_of("\"'", eq);
    if (q1 == std::string::npos) continue;
    // The value ends at the next quote of the same kind: `  modId = "examplemod" # x` gives
    // "examplemod". An empty value goes on to later lines.
    size_t q2 = line.find(line[q1], q1 + 1);
    if (q2 == std::string::npos) continue;
    std::string id = line.substr(q1 + 1, q2 - q1 - 1);
    if (!id.empty()) return id;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> jar_mod_id(const std::filesystem::path& jar) {
  return value_or_fallback<std::optional<std::string>>(
      "a jar that cannot be opened names no mod", std::nullopt, [&]() -> std::optional<std::string> {
        auto src = util::ZipSource::file(jar);
        auto read = [&](const char* name) {
          return value_or_fallback<std::optional<std::string>>("an unreadable entry moves on to the next", std::nullopt,
                                                               [&] { return util::zip_read_entry(src, name, 16u << 20); });
        };
        util::zip_list(src);  // not a zip: none
        if (auto t = read("fabric.mod.json"))
          if (auto id = json_id(*t, false)) return lower(*id);
        if (auto t = read("quilt.mod.json"))
          if (auto id = json_id(*t, true)) return lower(*id);
        for (const char* toml : {"META-INF/neoforge.mods.toml", "META-INF/mods.toml"})
          if (auto t = read(toml))
            if (auto id = toml_id(*t)) return lower(*id);
        return std::nullopt;
      });
}

}  // namespace quor::modsync
