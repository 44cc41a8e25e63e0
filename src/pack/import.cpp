#include "pack/import.h"

#include <filesystem>

#include "base/event_table.h"
#include "curseforge/modpack.h"
#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "pack/format.h"
#include "platform/file.h"
#include "platform/files.h"
#include "util/http.h"
#include "base/safe_name.h"
#include "util/text.h"
#include "util/zip_index.h"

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
      ignore_failure("a failed import was already reported; what remains of its folder belongs to no profile", [&] {
        if (auto ec = platform::remove_tree(dir_)) throw AppError::io(ec);
      });
  }

  // Chooses the folder name and claims it by creating the folder: a folder that appeared
  // meanwhile (another import, another window) makes the next name be taken.
  const fs::path& create(app::Profile& p, const std::vector<app::Profile>& list) {
    if (auto ec = platform::make_directories(base::instances_dir())) throw AppError::io(ec);
    for (int attempt = 0; attempt < 1000; ++attempt) {
      p.folder = app::instance_folder_name(p.name, list, p.id);
      fs::path dir = base::instances_dir() / base::utf8_path(p.folder);
      const std::error_code ec = platform::make_new_directory(dir);
      if (!ec) {
        dir_ = dir;
        break;
      }
      if (ec != std::errc::file_exists) throw AppError::io(ec);
    }
    if (dir_.empty()) throw AppError::io(describe_errno(EEXIST));
    if (auto ec = platform::make_directories(dir_ / "mods")) throw AppError::io(ec);
    return dir_;
  }
  void keep() { kept_ = true; }

 private:
  fs::path dir_;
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

// A download into the mods folder, only for a plain file name and only where nothing is yet.
// Streamed to a part file beside it and moved there once its digest matches; a file larger
// than the pack's own files may be is cut off.
void fetch_mod(const fs::path& mods, const std::string& file_name, const std::string& url, const std::string& sha1,
               const util::ExtractOptions& limits) {
  ignore_failure("a mod that cannot be fetched is missing from the import, which goes on", [&] {
    fs::path target = base::check_mod_file_name(mods, file_name);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) return;
    util::ExpectedDigest expected;
    if (!sha1.empty()) expected = std::make_pair(std::string("sha1"), sha1);
    util::StreamOptions stream;
    stream.max_bytes = limits.max_entry_size;
    util::download_file_streaming(url, target, expected, stream);
  });
}

// Everything of the CurseForge import up to the mod files: the new profile and its filled
// instance folder. The folder is claimed by `instance`.
app::Profile prepare_curseforge(base::EventSink& events, const fs::path& src, const util::ZipIndex& pack,
                                const CfManifest& m, NewInstance& instance, const ImportOptions& opts) {
  auto [loader, loader_version] = split_loader_id(primary_loader_id(m));
  std::string name(util::trim_ascii(m.name));
  if (name.empty() && src.has_filename()) name = base::path_utf8(src.stem());
  if (name.empty()) name = kDefaultCfPackName;

  auto list = app::load_profiles();
  app::Profile p = app::default_profile();
  p.id = app::new_uuid_v4();
  p.name = name;
  p.minecraft_version = m.minecraft.version;
  p.loader = loader;
  p.loader_version = loader_version;
  p.icon = "grass";
  p.created_at = app::now_rfc3339();
  const fs::path& dir = instance.create(p, list);

  std::string prefix = m.overrides.value_or("overrides");
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  prefix += '/';
  emit_import_progress(events, 0, 0, "Konfiguration wird entpackt …");
  util::extract_zip_folder(pack, prefix, dir, opts.limits);
  return p;
}

CfManifest read_manifest(std::string_view text) {
  try {
    return read_cf_manifest(text);
  } catch (const JsonError& e) {
    throw AppError::json(e.what());
  }
}

// `manifest` is the text of the pack's manifest, already read to tell the kind of pack.
asio::awaitable<app::Profile> import_curseforge(std::shared_ptr<base::EventSink> events, fs::path src,
                                                std::shared_ptr<const util::ZipIndex> pack, std::string manifest,
                                                ImportOptions opts) {
  const std::string key = curseforge::configured_key();
  CfManifest m = read_manifest(manifest);
  NewInstance instance;
  app::Profile p = prepare_curseforge(*events, src, *pack, m, instance, opts);
  pack.reset();  // the file is not read again
  std::vector<curseforge::ModpackFile> files;
  for (const auto& f : m.files) files.push_back({f.project_id, f.file_id, f.required});
  auto progress = [events](uint64_t current, uint64_t total, const std::string& detail) {
    emit_import_progress(*events, current, total, detail);
  };
  fs::path mods = base::instances_dir() / base::utf8_path(p.folder) / "mods";
  co_await curseforge::fetch_modpack_files(key, std::move(files), mods, progress);
  append_profile(p);
  instance.keep();
  co_return p;
}

// `loaded` is the index read to tell the kind of pack, or none when that failed (then the
// file is loaded again here, to report why).
app::Profile import_own(const fs::path& src, std::shared_ptr<const util::ZipIndex> loaded, const ImportOptions& opts) {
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

  auto list = app::load_profiles();
  p.id = app::new_uuid_v4();
  p.created_at = app::now_rfc3339();
  p.last_played.clear();
  NewInstance instance;
  const fs::path& dir = instance.create(p, list);
  util::extract_zip_folder(pack, kInstancePrefix, dir, opts.limits);

  std::vector<ModEntry> mods;
  if (modlist_text && !modlist_text->empty())
    mods = value_or_fallback<std::vector<ModEntry>>("an unreadable mod list downloads no mods", {},
                                                    [&] { return read_modlist(*modlist_text); });
  for (const auto& m : mods)
    if (m.source == "modrinth" && !m.url.empty()) fetch_mod(dir / "mods", m.filename, m.url, m.sha1, opts.limits);

  ignore_failure("the sync record usually is not there; it only must not come along", [&] {
    if (auto ec = platform::remove_file(dir / kSyncRecordName)) throw AppError::io(ec);
  });
  append_profile(p);
  instance.keep();
  return p;
}

}  // namespace

void emit_import_progress(base::EventSink& events, uint64_t current, uint64_t total, const std::string& detail) {
  const base::ImportProgress p{current, detail, total};
  ignore_failure("progress is only shown; the import goes on without it",
                 [&] { base::emit<base::event::import_progress>(events, p); });
}

// Only a file (or a link to one) is read as a pack: the index refuses a FIFO (it would hold a
// pool thread until something writes into it) or a device (it would never end).
asio::awaitable<app::Profile> import_pack(std::shared_ptr<base::EventSink> events, std::string src, ImportOptions opts) {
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
