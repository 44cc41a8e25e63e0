#include "pack/format.h"

#include <cctype>

namespace quor::pack {

std::string write_modlist_json(const std::vector<ModEntry>& mods) {
  Json j = Json::object();
  j["mods"] = write_record_list(mods);
  return to_pretty(j);
}

std::vector<ModEntry> read_modlist(std::string_view text) {
  Json j = parse_strict(text);
  if (!j.is_object()) throw JsonError(invalid_type(j, "struct ModList"));
  auto it = j.find("mods");
  if (it == j.end()) throw JsonError("missing field `mods`");
  return read_record_list<ModEntry>(*it);
}

namespace {

int64_t read_i64(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_unsigned()) throw JsonError("invalid value: " + describe_json_value(v) + ", expected i64");
  throw JsonError(invalid_type(v, "i64"));
}

const Json* find_key(const Json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

void require_object(const Json& v, const char* record) {
  if (!v.is_object()) throw JsonError(invalid_type(v, record));
}

CfLoaderRef read_loader(const Json& v) {
  require_object(v, "struct CfLoaderRef");
  CfLoaderRef l;
  if (auto* id = find_key(v, "id")) l.id = json_as_text(*id);
  if (auto* p = find_key(v, "primary")) l.primary = json_as_bool(*p);
  return l;
}

CfMinecraft read_minecraft(const Json& v) {
  require_object(v, "struct CfMinecraft");
  CfMinecraft m;
  if (auto* ver = find_key(v, "version")) m.version = json_as_text(*ver);
  if (auto* loaders = find_key(v, "modLoaders")) {
    if (!loaders->is_array()) throw JsonError(invalid_type(*loaders, "a sequence"));
    for (const auto& l : *loaders) m.mod_loaders.push_back(read_loader(l));
  }
  return m;
}

CfFileRef read_file_ref(const Json& v) {
  require_object(v, "struct CfFileRef");
  for (const char* key : {"projectID", "fileID"})
    if (!find_key(v, key)) throw JsonError(std::string("missing field `") + key + "`");
  CfFileRef f;
  f.project_id = read_i64(v["projectID"]);
  f.file_id = read_i64(v["fileID"]);
  if (auto* r = find_key(v, "required")) f.required = json_as_bool(*r);
  return f;
}

}  // namespace

CfManifest read_cf_manifest(std::string_view text) {
  Json j = parse_strict(text);
  require_object(j, "struct CfManifest");
  CfManifest m;
  if (auto* mc = find_key(j, "minecraft")) m.minecraft = read_minecraft(*mc);
  if (auto* n = find_key(j, "name")) m.name = json_as_text(*n);
  if (auto* files = find_key(j, "files")) {
    if (!files->is_array()) throw JsonError(invalid_type(*files, "a sequence"));
    for (const auto& f : *files) m.files.push_back(read_file_ref(f));
  }
  if (auto* o = find_key(j, "overrides"); o && !o->is_null()) m.overrides = json_as_text(*o);
  return m;
}

std::string primary_loader_id(const CfManifest& m) {
  for (const auto& l : m.minecraft.mod_loaders)
    if (l.primary) return l.id;
  return m.minecraft.mod_loaders.empty() ? std::string() : m.minecraft.mod_loaders.front().id;
}

std::pair<app::Loader, std::string> split_loader_id(std::string_view id) {
  size_t dash = id.find('-');
  std::string name(id.substr(0, dash));
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string version = dash == std::string_view::npos ? std::string() : std::string(id.substr(dash + 1));
  app::Loader loader = app::Loader::Vanilla;
  if (name == "forge") loader = app::Loader::Forge;
  else if (name == "fabric") loader = app::Loader::Fabric;
  else if (name == "quilt") loader = app::Loader::Quilt;
  else if (name == "neoforge") loader = app::Loader::NeoForge;
  return {loader, version};
}

std::string pack_name_or_default(const std::optional<std::string>& name) {
  return name ? *name : std::string("CurseForge Pack");
}

bool looks_like_cf_manifest(std::string_view text) {
  return text.find("minecraftModpack") != std::string_view::npos || text.find("\"files\"") != std::string_view::npos;
}

}  // namespace quor::pack
