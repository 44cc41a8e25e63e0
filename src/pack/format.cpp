/*
 * Reads and writes the pack's JSON records: the mod list wrapped as {"mods": [...]} through
 * ModEntry's field list, and the CurseForge manifest parsed strictly, with its loader id picked
 * and split.
 */
#include "pack/format.h"

#include <cctype>

#include "util/text.h"

namespace quor::pack {

std::string write_modlist_json(const std::vector<ModEntry>& mods) {
  Json j = Json::object();
  j["mods"] = write_record_list(mods);
  return to_pretty(j);
}

std::vector<ModEntry> read_modlist(std::string_view text) {
  Json j = parse_strict(text);
  // A top level that is no object throws before "mods" is looked for.
  if (!j.is_object()) throw JsonError(invalid_type(j, "struct ModList"));
  auto it = j.find("mods");
  if (it == j.end()) throw JsonError("missing field `mods`");
  return read_record_list<ModEntry>(*it);
}

CfManifest read_cf_manifest(std::string_view text) { return read_record<CfManifest>(parse_strict(text)); }

std::string primary_loader_id(const CfManifest& m) {
  for (const auto& l : m.minecraft.mod_loaders)
    if (l.primary) return l.id;
  // With no loader marked primary, the first one wins.
  return m.minecraft.mod_loaders.empty() ? std::string() : m.minecraft.mod_loaders.front().id;
}

std::pair<app::Loader, std::string> split_loader_id(std::string_view id) {
  // For "forge-47.2.0" the dash sits at 5: name "forge", version "47.2.0"; without a dash the
  // whole id is the name and the version stays empty.
  size_t dash = id.find('-');
  std::string name = util::lower_ascii(id.substr(0, dash));
  std::string version = dash == std::string_view::npos ? std::string() : std::string(id.substr(dash + 1));
  return {app::loader_from_name(name).value_or(app::Loader::Vanilla), version};
}

bool looks_like_cf_manifest(std::string_view text) {
  // Either marker anywhere in the text counts; nothing is parsed here.
  return text.find("minecraftModpack") != std::string_view::npos || text.find("\"files\"") != std::string_view::npos;
}

}  // namespace quor::pack
