#include "pack/import.h"

#include <filesystem>

#include "app/config.h"
#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "pack/format.h"
#include "util/http.h"
#include "util/safe_name.h"

namespace quor::pack {

namespace fs = std::filesystem;

namespace {

// The records read whole from a pack are small; anything larger is not a pack of ours.
constexpr uint64_t kMaxRecordSize = 64ull << 20;

// The instance folder of an import in progress: removed again unless the import completes.
class NewInstance {
 public:
  NewInstance() = default;
  NewInstance(const NewInstance&) = delete;
  NewInstance& operator=(const NewInstance&) = delete;
  ~NewInstance() {
    if (!dir_.empty() && !kept_)
      ignore_failure("a failed import was already reported; what remains of its folder belongs to no profile",
                     [&] { fs::remove_all(dir_); });
  }

  // Chooses the folder name and claims it by creating the folder: a folder that appeared
  // meanwhile (another import, another window) makes the next name be taken.
  const fs::path& create(app::Profile& p, const std::vector<app::Profile>& list) {
    std::error_code ec;
    fs::create_directories(app::instances_dir(), ec);
    if (ec) throw AppError::io(ec);
    for (int attempt = 0; attempt < 1000; ++attempt) {
      p.folder = app::instance_folder_name(p.name, list, p.id);
      fs::path dir = app::instances_dir() / app::utf8_path(p.folder);
      if (fs::create_directory(dir, ec)) {
        dir_ = dir;
        break;
      }
      if (ec) throw AppError::io(ec);
    }
    if (dir_.empty()) throw AppError::io(describe_errno(EEXIST));
    fs::create_directories(dir_ / "mods", ec);
    if (ec) throw AppError::io(ec);
    return dir_;
  }
  void keep() { kept_ = true; }

 private:
  fs::path dir_;
  bool kept_ = false;
};

std::optional<std::string> read_entry(const fs::path& src, const char* name) {
  return util::zip_read_entry(util::ZipSource::file(src), name, kMaxRecordSize);
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n\f\v");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n\f\v");
  return s.substr(b, e - b + 1);
}

void append_profile(const app::Profile& p) {
  app::update_profiles([&](std::vector<app::Profile>& list) { list.push_back(p); });
}

// A download into the mods folder, only for a plain file name and only where nothing is
// yet. Answers false when the mod did not arrive.
bool fetch_mod(const fs::path& mods, const std::string& file_name, const std::string& url,
               const std::optional<std::string>& sha1) {
  return succeeds("a mod that cannot be fetched is missing from the import, which goes on", [&] {
    fs::path target = util::check_mod_file_name(mods, file_name);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) return;
    util::ExpectedDigest expected;
    if (sha1 && !sha1->empty()) expected = std::make_pair(std::string("sha1"), *sha1);
    util::download_file(url, target, expected);
  });
}

bool present(const fs::path& mods, const std::string& file_name) {
  return value_or_fallback<bool>("a name that is not plain is never present", false, [&] {
    std::error_code ec;
    return fs::exists(fs::symlink_status(util::check_mod_file_name(mods, file_name), ec));
  });
}

app::Profile import_curseforge(app::EventSink& events, const fs::path& src, const ImportOptions& opts) {
  const std::string key = app::load_config().curseforge_api_key;
  auto text = read_entry(src, kCfManifestEntry);
  if (!text) throw AppError::zip(std::string("file not found in archive: ") + kCfManifestEntry);
  CfManifest m;
  try {
    m = read_cf_manifest(*text);
  } catch (const JsonError& e) {
    throw AppError::json(e.what());
  }
  auto [loader, loader_version] = split_loader_id(primary_loader_id(m));
  std::string name = trim(m.name);
  if (name.empty())
    name = src.has_filename() ? app::path_utf8(src.stem()) : pack_name_or_default(std::nullopt);
  if (name.empty()) name = pack_name_or_default(std::nullopt);

  auto list = app::load_profiles();
  app::Profile p = app::default_profile();
  p.id = app::new_uuid_v4();
  p.name = name;
  p.minecraft_version = m.minecraft.version;
  p.loader = loader;
  p.loader_version = loader_version;
  p.icon = "grass";
  p.created_at = app::now_rfc3339();
  NewInstance instance;
  const fs::path& dir = instance.create(p, list);

  std::string prefix = m.overrides.value_or("overrides");
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  prefix += '/';
  emit_import_progress(events, 0, 0, "Konfiguration wird entpackt …");
  util::extract_zip_folder(src, prefix, dir, opts.limits);

  if (!m.files.empty() && trim(key).empty())
    throw AppError::other(
        "CurseForge-Modpack braucht einen CurseForge-API-Key (Einstellungen → CurseForge), um die Mods zu laden.");
  const uint64_t total = m.files.size();
  uint64_t skipped = 0, current = 0;
  for (const auto& f : m.files) {
    ++current;
    emit_import_progress(events, current, total, "Mod " + std::to_string(current) + "/" + std::to_string(total) + " …");
    auto where = value_or_fallback<std::optional<CfDownload>>(
        "a file CurseForge cannot resolve is counted as skipped", std::nullopt,
        [&] { return opts.resolve_cf ? opts.resolve_cf(key, f.project_id, f.file_id) : std::nullopt; });
    bool ok = where && (present(dir / "mods", where->file_name) ||
                        fetch_mod(dir / "mods", where->file_name, where->url, where->sha1));
    if (!ok && f.required) ++skipped;
  }
  emit_import_progress(events, total, total,
                       "Fertig (" + std::to_string(total - std::min(skipped, total)) + " Mods, " +
                           std::to_string(skipped) + " übersprungen)");
  append_profile(p);
  instance.keep();
  return p;
}

app::Profile import_own(const fs::path& src, const ImportOptions& opts) {
  auto text = read_entry(src, kProfileEntry);
  if (!text) throw AppError::zip(std::string("file not found in archive: ") + kProfileEntry);
  app::Profile p;
  try {
    p = app::profile_from_json(parse_strict(*text));
  } catch (const JsonError& e) {
    throw AppError::json(e.what());
  }
  auto modlist_text = value_or_fallback<std::optional<std::string>>(
      "a pack without a readable mod list simply downloads no mods", std::nullopt,
      [&] { return read_entry(src, kModListEntry); });

  auto list = app::load_profiles();
  p.id = app::new_uuid_v4();
  p.created_at = app::now_rfc3339();
  p.last_played.clear();
  NewInstance instance;
  const fs::path& dir = instance.create(p, list);
  util::extract_zip_folder(src, kInstancePrefix, dir, opts.limits);

  std::vector<ModEntry> mods;
  if (modlist_text && !modlist_text->empty())
    mods = value_or_fallback<std::vector<ModEntry>>("an unreadable mod list downloads no mods", {},
                                                    [&] { return read_modlist(*modlist_text); });
  for (const auto& m : mods)
    if (m.source == "modrinth" && !m.url.empty()) fetch_mod(dir / "mods", m.filename, m.url, m.sha1);

  ignore_failure("the sync record usually is not there; it only must not come along",
                 [&] { fs::remove(dir / kSyncRecordName); });
  append_profile(p);
  instance.keep();
  return p;
}

}  // namespace

void emit_import_progress(app::EventSink& events, uint64_t current, uint64_t total, const std::string& detail) {
  Json p = Json::object();  // keys in ascending order
  p["current"] = current;
  p["detail"] = detail;
  p["total"] = total;
  ignore_failure("progress is only shown; the import goes on without it",
                 [&] { events.emit(kImportProgressEvent, p); });
}

app::Profile import_pack(app::EventSink& events, const std::string& src, const ImportOptions& opts) {
  fs::path path = app::utf8_path(src);
  auto manifest = value_or_fallback<std::optional<std::string>>(
      "a file that is no readable zip with a manifest is tried as the launcher's own pack", std::nullopt,
      [&] { return read_entry(path, kCfManifestEntry); });
  if (manifest && looks_like_cf_manifest(*manifest)) return import_curseforge(events, path, opts);
  return import_own(path, opts);
}

}  // namespace quor::pack
