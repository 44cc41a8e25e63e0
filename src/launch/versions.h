#pragma once
#include <filesystem>
#include <string>

#include <vector>

#include "base/json.h"
#include "base/record.h"

namespace quor::launch {

// A version description kept as the untyped document: every reader looks up the keys it
// needs and falls back on its own default.
using VersionJson = Json;

std::string version_manifest_url();

// <versions>/<id>/<id>.json. Throws NotFound "MC-Version <id>" for an id that is no plain
// folder name, since no published version could have it.
std::filesystem::path version_json_path(const std::string& id);

// The cached description, or the one the manifest names, downloaded and kept for good
// (byte for byte as received).
VersionJson fetch_version_json(const std::string& id);

// One game version of the manifest; a key the manifest lacks is "".
struct McVersion {
  std::string id;
  std::string type;
};

// The manifest's versions in document order; releases only unless asked otherwise.
std::vector<McVersion> list_mc_versions(bool include_snapshots);

}  // namespace quor::launch

template <>
struct quor::Record<quor::launch::McVersion> {
  using V = quor::launch::McVersion;
  static constexpr std::string_view name = "struct McVersion";
  static V defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("id", &V::id), field("type", &V::type));
};
