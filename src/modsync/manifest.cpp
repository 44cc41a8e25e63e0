/*
 * Reads and writes the server manifest through the record layer and adds the checks that layer
 * does not make: the "minecraft_version" alias and version names that later become parts of paths.
 * entries_to_sync turns the short mods list into file entries when the full list is absent.
 */
#include "modsync/manifest.h"
#include "util/text.h"

namespace quor::modsync {

ServerManifest read_manifest(std::string_view text) {
  Json j = parse_strict(text);
  if (j.is_object() && j.contains("minecraft_version")) {
    // One field under two names: both at once is the field given twice.
    if (j.contains("minecraft")) throw JsonError("duplicate field `minecraft`");
    // Copied into "minecraft" so that the required field is found.
    j["minecraft"] = j["minecraft_version"];
  }
  ServerManifest m = read_record<ServerManifest>(j);
  // Both versions name folders and files later (versions, loader profiles), so a manifest
  // from outside may hold only plain version names there.
  if (!is_plain_version_token(m.minecraft))
    throw JsonError("invalid value: string " + Json(m.minecraft).dump() + ", expected a plain version name for `minecraft`");
  // An empty loader version is allowed and is not checked.
  if (!m.loader.version.empty() && !is_plain_version_token(m.loader.version))
    throw JsonError("invalid value: string " + Json(m.loader.version).dump() +
                    ", expected a plain version name for `loader.version`");
  return m;
}

Json write_manifest(const ServerManifest& m) { return write_record(m); }

std::vector<ManifestFile> entries_to_sync(const ServerManifest& m) {
  // A non-empty files list wins, and mods is then ignored.
  if (!m.files.empty()) return m.files;
  std::vector<ManifestFile> out;
  out.reserve(m.mods.size());
  for (const auto& mod : m.mods) {
    ManifestFile f;
    f.path = "mods/" + mod.filename;
    // Hashes are always present, possibly all empty; sha256 is set only when the mod gives one.
    // file_size stays 0.
    f.hashes = ManifestHashes{};
    if (!mod.sha256.empty()) f.hashes->sha256 = mod.sha256;
    if (!mod.url.empty()) f.downloads.push_back(mod.url);
    out.push_back(std::move(f));
  }
  return out;
}

// A missing env or client value means the file is wanted.
bool wanted_on_client(const ManifestFile& f) { return !(f.env && f.env->client && *f.env->client == "unsupported"); }

bool is_plain_version_token(std::string_view v) {
  // Length is counted in bytes. "1.20.1" passes, while ".x", "1.20." and " 1" fail.
  if (v.empty() || v.size() > 64 || v.front() == '.' || v.front() == ' ' || v.back() == ' ' || v.back() == '.') return false;
  // Together with the character set below, this keeps ".." and '/' out of any path the version
  // becomes part of.
  if (v.find("..") != std::string_view::npos) return false;
  for (unsigned char c : v) {
    bool ok = util::is_ascii_alnum(c) || c == '.' || c == '-' || c == '_' || c == '+' || c == ' ';
    if (!ok) return false;
  }
  return true;
}

}  // namespace quor::modsync
