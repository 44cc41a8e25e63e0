#include "pack/import.h"

#include <filesystem>
#include <map>
#include <set>

#include "base/error.h"
#include "base/event_table.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "base/safe_name.h"
#include "curseforge/modpack.h"
#include "pack/format.h"
#include "pack/mod_fetch.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "util/file_names.h"
#include "util/http.h"
#include "util/text.h"
#include "util/zip_index.h"

namespace quor::pack {

namespace fs = std::filesystem;

namespace {

// The records read whole from a pack are small; anything larger is not a pack of ours.
constexpr uint64_t kMaxRecordSize = 64ull << 20;

// Imports fill their instance under a name of their own in the instances folder and move it
// to the profile's folder name only when complete, so an import that is killed (or whose
// machine stops) leaves no half-filled folder under a name a profile could have. Beside each
// such folder lies a lock file its import holds while it runs; the next import clears the
// folders whose lock nobody holds.
constexpr std::string_view kUnpackingPrefix = ".import-";
constexpr std::string_view kLockSuffix = ".lock";

void remove_unpacking(const fs::path& dir) {
  if (auto ec = platform::remove_tree(dir)) throw AppError::io(ec);
}

// What killed imports left: each folder whose lock file is free (or gone), and its lock file.
// A lock file without its folder may belong to an import between taking its lock and making
// its folder, so it stays.
void clear_dead_imports(const fs::path& instances) {
  std::error_code ec;
  const auto entries = platform::list_folder(instances, ec);
  if (ec) return;  // nothing there yet
  std::set<std::string> names;
  for (const auto& e : entries) names.insert(base::path_utf8(e.name));
  for (const auto& e : entries) {
    const std::string name = base::path_utf8(e.name);
    if (!name.starts_with(kUnpackingPrefix) || name.ends_with(kLockSuffix) || e.kind != platform::EntryKind::Folder)
      continue;
    const fs::path lock_file = instances / base::utf8_path(name + std::string(kLockSuffix));
    ignore_failure("a leftover that cannot be cleared now is tried again by the next import", [&] {
      if (names.count(name + std::string(kLockSuffix))) {
        auto lock = platform::FileLock::try_take(lock_file);
        if (!lock) return;  // an import at work
        remove_unpacking(instances / e.name);
        lock.reset();  // Windows removes no file that is open
        if (auto rec = platform::remove_file(lock_file)) throw AppError::io(rec);
      } else {
        remove_unpacking(instances / e.name);
      }
    });
  }
}

// The instance folder of an import in progress: unpacked under its own name, moved to the
// profile's folder by place(), removed again unless the import completes.
class NewInstance {
 public:
  NewInstance() = default;
  NewInstance(const NewInstance&) = delete;
  NewInstance& operator=(const NewInstance&) = delete;
  ~NewInstance() {
    if (!dir_.empty() && !kept_)
      ignore_failure("a failed import was already reported; what remains of its folder belongs to no profile",
                     [&] { remove_unpacking(dir_); });
    lock_.reset();
    if (!lock_file_.empty())
      ignore_error("a lock file left behind is cleared by the next import", platform::remove_file(lock_file_));
  }

  // Makes the folder the import fills, with its "mods" folder, after clearing what killed
  // imports left.
  const fs::path& create() {
    const fs::path instances = base::instances_dir();
    if (auto ec = platform::make_directories(instances)) throw AppError::io(ec);
    clear_dead_imports(instances);
    const std::string name = std::string(kUnpackingPrefix) + app::new_uuid_v4();
    lock_file_ = instances / base::utf8_path(name + std::string(kLockSuffix));
    try {
      lock_ = std::make_unique<platform::FileLock>(lock_file_);
    } catch (const std::system_error& e) {
      throw AppError::io(e.code());
    }
    dir_ = instances / base::utf8_path(name);
    if (auto ec = platform::make_directories(dir_ / "mods")) throw AppError::io(ec);
    return dir_;
  }

  // Moves the complete folder to the profile's folder name, chosen now against the stored
  // profiles and the folders there: a folder that appeared meanwhile (another import, another
  // window) makes the next name be taken.
  void place(app::Profile& p) {
    const std::vector<app::Profile> list = app::load_profiles();
    for (int attempt = 0; attempt < 1000; ++attempt) {
      p.folder = app::instance_folder_name(p.name, list, p.id);
      const fs::path target = base::instances_dir() / base::utf8_path(p.folder);
      const std::error_code ec = platform::rename_no_replace(dir_, target);
      if (!ec) {
        dir_ = target;
        return;
      }
      if (ec != std::errc::file_exists && ec != std::errc::directory_not_empty) throw AppError::io(ec);
    }
    throw AppError::io(describe_errno(EEXIST));
  }
  const fs::path& dir() const { return dir_; }
  void keep() { kept_ = true; }

 private:
  fs::path dir_;
  fs::path lock_file_;
  std::unique_ptr<platform::FileLock> lock_;
  bool kept_ = false;
};

// Found through the central directory alone: the general archive reader would walk the
// local header of every entry before it, tens of thousands in a large pack.
std::optional<std::string> read_entry(const util::ZipIndex& pack, const char* name) {
  return pack.read(name, kMaxRecordSize);
}

// A pack is read through one checked directory: the records and the files it unpacks come
// from the same entries, and a file whose local headers tell another story (hidden entries,
// a second directory, other names, sizes or methods) is refused before anything is written.
util::ZipIndex load_pack(const fs::path& src, const ImportOptions& opts) {
  util::ZipIndexLimits limits;
  limits.strict = true;
  limits.max_entries = std::max<uint64_t>(opts.limits.max_entries, 1);
  return util::ZipIndex::load(src, limits);
}

void append_profile(const app::Profile& p) {
  app::update_profiles([&](std::vector<app::Profile>& list) { list.push_back(p); });
}

// Everything of the CurseForge import up to the mod files: the new profile and its filled
// instance folder (made by `instance`); the overrides left out join `left_out`.
app::Profile prepare_curseforge(base::EventSink& events, const fs::path& src, const util::ZipIndex& pack, const CfManifest& m,
                                NewInstance& instance, const ImportOptions& opts, std::vector<std::string>& left_out) {
  auto [loader, loader_version] = split_loader_id(primary_loader_id(m));
  std::string name(util::trim_ascii(m.name));
  if (name.empty() && src.has_filename()) name = base::path_utf8(src.stem());
  if (name.empty()) name = kDefaultCfPackName;

  app::Profile p = app::default_profile();
  p.id = app::new_uuid_v4();
  p.name = name;
  p.minecraft_version = m.minecraft.version;
  p.loader = loader;
  p.loader_version = loader_version;
  p.icon = "grass";
  p.created_at = app::now_rfc3339();
  const fs::path& dir = instance.create();

  std::string prefix = m.overrides.value_or("overrides");
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  prefix += '/';
  emit_import_progress(events, 0, 0, "Konfiguration wird entpackt …");
  left_out = util::extract_zip_folder(pack, prefix, dir, opts.limits).skipped;
  return p;
}

CfManifest read_manifest(std::string_view text) {
  try {
    return read_cf_manifest(text);
  } catch (const JsonError& e) {
    throw AppError::json(e.what());
  }
}

// The listed mods without those whose name the file system reads as a bundled jar's, or an
// earlier listed mod's, in another spelling (letter case where it does not count): the
// download would find the other file there and be skipped, and the import would answer ok
// with a mod missing. Those are named in `left_out`. The very same name is the bundled jar
// itself, which stays as it always did.
std::vector<ModEntry> without_name_twins(std::vector<ModEntry> mods, const std::vector<std::string>& written,
                                         std::vector<std::string>& left_out) {
  std::map<std::string, std::string> taken;  // by the name as the system compares it
  for (const auto& rel : written)
    if (rel.starts_with("mods/") && rel.find('/', 5) == std::string::npos)
      taken.emplace(util::file_name_key(rel.substr(5)), rel.substr(5));
  std::vector<ModEntry> kept;
  for (auto& m : mods) {
    if (m.source == "modrinth" && !m.url.empty()) {
      auto [it, fresh] = taken.emplace(util::file_name_key(m.filename), m.filename);
      if (!fresh && it->second != m.filename) {
        left_out.push_back(std::string(kModListEntry) + ": " + m.filename);
        continue;
      }
    }
    kept.push_back(std::move(m));
  }
  return kept;
}

// The filled folder moved to its profile's name and the profile stored: the import is done.
// The lock files placing the pack's mods made in the folder go first: it was this import's
// alone, no process holds them any more, and they never belong to what a pack brings.
ImportResult finish(NewInstance& instance, app::Profile p, std::vector<std::string> left_out) {
  for (const char* lock : kInstanceLockFiles)
    ignore_error("a lock file left in the instance is harmless; the next install there takes it again",
                 platform::remove_file(instance.dir() / lock));
  instance.place(p);
  append_profile(p);
  instance.keep();
  return {std::move(p), std::move(left_out)};
}

// `manifest` is the text of the pack's manifest, already read to tell the kind of pack.
asio::awaitable<ImportResult> import_curseforge(std::shared_ptr<base::EventSink> events, fs::path src,
                                                std::shared_ptr<const util::ZipIndex> pack, std::string manifest,
                                                ImportOptions opts) {
  const std::string key = curseforge::configured_key();
  CfManifest m = read_manifest(manifest);
  NewInstance instance;
  std::vector<std::string> left_out;
  app::Profile p = prepare_curseforge(*events, src, *pack, m, instance, opts, left_out);
  pack.reset();  // the file is not read again
  std::vector<curseforge::ModpackFile> files;
  for (const auto& f : m.files) files.push_back({f.project_id, f.file_id, f.required});
  auto progress = [events](uint64_t current, uint64_t total, const std::string& detail) {
    emit_import_progress(*events, current, total, detail);
  };
  const auto fetched = co_await curseforge::fetch_modpack_files(key, std::move(files), instance.dir() / "mods", progress);
  for (const auto& name : fetched.taken) left_out.push_back(std::string(kCfManifestEntry) + ": " + name);
  co_return finish(instance, std::move(p), std::move(left_out));
}

// `loaded` is the index read to tell the kind of pack, or none when that failed (then the
// file is loaded again here, to report why).
ImportResult import_own(const fs::path& src, std::shared_ptr<const util::ZipIndex> loaded, const ImportOptions& opts) {
  if (!loaded) loaded = std::make_shared<const util::ZipIndex>(load_pack(src, opts));
  const util::ZipIndex& pack = *loaded;
  auto text = read_entry(pack, kProfileEntry);
  if (!text) throw AppError::zip(std::string("file not found in archive: ") + kProfileEntry);
  app::Profile p;
  try {
    p = app::profile_from_json(parse_strict(*text));
  } catch (const JsonError& e) {
    throw AppError::json(e.what());
  }
  auto modlist_text = value_or_fallback<std::optional<std::string>>(
      "a pack without a readable mod list simply downloads no mods", std::nullopt,
      [&] { return read_entry(pack, kModListEntry); });

  p.id = app::new_uuid_v4();
  p.created_at = app::now_rfc3339();
  p.last_played.clear();
  NewInstance instance;
  const fs::path& dir = instance.create();
  util::ExtractResult unpacked = util::extract_zip_folder(pack, kInstancePrefix, dir, opts.limits);
  std::vector<std::string> left_out = std::move(unpacked.skipped);

  std::vector<ModEntry> mods;
  if (modlist_text && !modlist_text->empty())
    mods = value_or_fallback<std::vector<ModEntry>>("an unreadable mod list downloads no mods", {},
                                                    [&] { return read_modlist(*modlist_text); });
  for (const auto& name : fetch_listed_mods(dir / "mods", without_name_twins(std::move(mods), unpacked.written, left_out),
                                            opts.limits.max_entry_size))
    left_out.push_back(std::string(kModListEntry) + ": " + name);

  ignore_failure("the sync record usually is not there; it only must not come along", [&] {
    if (auto ec = platform::remove_file(dir / kSyncRecordName)) throw AppError::io(ec);
  });
  return finish(instance, std::move(p), std::move(left_out));
}

}  // namespace

ImportedProfile import_answer(const ImportResult& r) {
  ImportedProfile answer{r.profile, std::nullopt};
  if (!r.left_out.empty()) answer.left_out = r.left_out;
  return answer;
}

void emit_import_progress(base::EventSink& events, uint64_t current, uint64_t total, const std::string& detail) {
  const base::ImportProgress p{current, detail, total};
  ignore_failure("progress is only shown; the import goes on without it",
                 [&] { base::emit<base::event::import_progress>(events, p); });
}

// Only a file (or a link to one) is read as a pack: the index refuses a FIFO (it would hold a
// pool thread until something writes into it) or a device (it would never end).
asio::awaitable<ImportResult> import_pack(std::shared_ptr<base::EventSink> events, std::string src, ImportOptions opts) {
  fs::path path = base::utf8_path(src);
  std::shared_ptr<const util::ZipIndex> pack;
  auto manifest = value_or_fallback<std::optional<std::string>>(
      "a file that is no readable zip with a manifest is tried as the launcher's own pack, which reports why", std::nullopt,
      [&] {
        pack = std::make_shared<const util::ZipIndex>(load_pack(path, opts));
        return read_entry(*pack, kCfManifestEntry);
      });
  if (manifest && looks_like_cf_manifest(*manifest))
    co_return co_await import_curseforge(events, path, std::move(pack), std::move(*manifest), opts);
  co_return import_own(path, std::move(pack), opts);
}

}  // namespace quor::pack
