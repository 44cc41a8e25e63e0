#include "modsync/sync.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "app/profiles.h"
#include "base/error.h"
#include "base/event_table.h"
#include "base/failure.h"
#include "base/json_store.h"
#include "base/safe_name.h"
#include "mods/mod_files.h"
#include "modsync/discovery.h"
#include "modsync/manifest.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/temp_file.h"
#include "util/digest.h"
#include "util/file_names.h"
#include "util/http.h"
#include "util/text.h"

namespace quor::modsync {

namespace fs = std::filesystem;

namespace {

struct LocalDigests {
  std::string sha1;
  std::string sha256;
};
// Keyed by util::file_name_key: on Windows "Alpha.jar" is found as "alpha.jar".
using LocalTable = std::map<std::string, LocalDigests>;

void emit_progress(base::EventSink& ev, base::SyncStage stage, uint32_t current, uint32_t total, const std::string& detail) {
  const base::SyncProgress p{stage, current, total, detail};
  ignore_failure("progress is only shown, the sync goes on without it",
                 [&] { base::emit<base::event::modsync_progress>(ev, p); });
}

base::OwnedFile record_file(const fs::path& instance) {
  return base::OwnedFile([instance] { return instance / kSyncRecordName; });
}

LocalTable scan_mods(const fs::path& mods) {
  LocalTable table;
  std::error_code ec;
  fs::directory_iterator it(mods, ec), end;
  if (ec) throw AppError::io(ec);
  for (; it != end; it.increment(ec)) {
    if (ec) throw AppError::io(ec);
    if (!it->is_regular_file(ec)) continue;
    auto digests = value_or_fallback<std::pair<std::string, std::string>>(
        "a file that cannot be read counts as not matching", {}, [&] { return file_sha1_sha256(it->path()); });
    table[util::file_name_key(base::path_utf8(it->path().filename()))] = {digests.first, digests.second};
  }
  if (ec) throw AppError::io(ec);
  return table;
}

std::string entry_name(const std::string& path) {
  auto slash = path.find_last_of("/\\");
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  return last.empty() || last == ".." ? path : last;
}

bool given(const std::optional<std::string>& d) { return d && !d->empty(); }

bool already_present(const ManifestFile& f, const LocalTable& table, const std::string& name) {
  auto it = table.find(util::file_name_key(name));
  if (it == table.end() || !f.hashes) return false;
  if (given(f.hashes->sha1) && util::equal_ignoring_ascii_case(*f.hashes->sha1, it->second.sha1)) return true;
  return given(f.hashes->sha256) && util::equal_ignoring_ascii_case(*f.hashes->sha256, it->second.sha256);
}

// The strongest digest the manifest gives; an empty text is no digest (it would switch the
// check off), so the next one is used.
util::ExpectedDigest verification_digest(const ManifestFile& f) {
  if (!f.hashes) return std::nullopt;
  if (given(f.hashes->sha512)) return std::make_pair(std::string("sha512"), *f.hashes->sha512);
  if (given(f.hashes->sha256)) return std::make_pair(std::string("sha256"), *f.hashes->sha256);
  if (given(f.hashes->sha1)) return std::make_pair(std::string("sha1"), *f.hashes->sha1);
  return std::nullopt;
}

// Hosts that could not be reached during this sync, with the error they gave: later files
// from the same host fail at once instead of waiting out the connect limit again, so a dead
// download host delays a launch once, not once per file.
using DeadOrigins = std::map<std::string, std::string>;

// The launcher's own files in an instance are never a server's to write: the sync record
// and its lock and kept-aside copies, the mods folder's lock (all named ".quorlauncher..."),
// and the temporary files of saves and downloads. Letter case is ignored, as Windows does.
bool names_launcher_file(std::string_view rel) {
  for (size_t start = 0; start <= rel.size();) {
    size_t slash = rel.find('/', start);
    const std::string_view part = rel.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (util::lower_ascii(part).starts_with(".quorlauncher") || platform::temp_name_owner(part) != 0) return true;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return false;
}

// The player's worlds are never the server's to change: no entry is written into "saves"
// (in any letter case, since Windows ignores it), nor through a folder of the instance
// that leads there.
bool inside_saves(const fs::path& instance, const std::string& rel, const fs::path& dest) {
  if (util::equal_ignoring_ascii_case(std::string_view(rel).substr(0, rel.find('/')), "saves")) return true;
  std::error_code ec;
  const fs::path saves = fs::weakly_canonical(instance / "saves", ec);
  if (ec) return false;
  const fs::path folder = fs::weakly_canonical(dest.parent_path(), ec);
  if (ec) return false;
  auto [s, f] = std::mismatch(saves.begin(), saves.end(), folder.begin(), folder.end());
  return s == saves.end();
}

// Where an entry is written: below the instance, never one of the launcher's own files and
// never into the player's worlds. None for every other path. `rel` is the path below the
// instance with "/" between its parts: places in the instance are compared by its key, never
// by the full path's text, which on Windows holds both separators ("mods/a.jar" joined to
// "C:\...\Server") where a listed folder's file is "C:\...\Server\mods\a.jar".
struct Destination {
  std::string rel;
  fs::path path;
};
std::optional<Destination> entry_destination(const fs::path& instance, const std::string& path) {
  auto rel = base::safe_relative_path(path);
  if (!rel || names_launcher_file(*rel)) return std::nullopt;
  fs::path dest = instance / base::utf8_path(*rel);
  if (inside_saves(instance, *rel, dest)) return std::nullopt;
  return Destination{std::move(*rel), std::move(dest)};
}

// The folder part of a relative path ("mods" for "mods/a.jar", "" for "a.jar").
std::string_view rel_folder(std::string_view rel) {
  const size_t slash = rel.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : rel.substr(0, slash);
}

// What the sync knows when it places a file: every place the manifest wants on the client (by
// the key of its relative path) and the mods the last sync placed (by the key of their names).
struct Placing {
  std::set<std::string> wanted;
  std::set<std::string> managed;

  Placing(const fs::path& instance, const std::vector<const ManifestFile*>& entries,
          const std::vector<std::string>& previously_managed) {
    for (const ManifestFile* f : entries)
      if (auto dest = entry_destination(instance, f->path)) wanted.insert(util::file_name_key(dest->rel));
    for (const auto& name : previously_managed) managed.insert(util::file_name_key(name));
  }
};

// Whether the entry may replace `other`, the file its name finds under another name (Windows:
// another letter case, an 8.3 short name): a file the manifest wants under its own name (a jar
// whose short name another entry lists) stays, wherever in the manifest it is listed; a file
// the last sync placed is the server's to replace, and so is an older copy of the same mod; any
// other file stays. Read from the finished download, before it takes the place.
bool may_replace(const Placing& placing, const Destination& dest, const std::string& other, platform::TempFile& staged) {
  const std::string_view folder = rel_folder(dest.rel);
  const std::string other_key = util::file_name_key(folder.empty() ? other : std::string(folder) + "/" + other);
  // The entry's own name in other letters is its own place, not another entry's file.
  if (other_key != util::file_name_key(dest.rel) && placing.wanted.count(other_key)) return false;
  if (util::same_file_name(folder, "mods") && placing.managed.count(util::file_name_key(other))) return true;
  std::error_code unread;  // a download that cannot be read back replaces nothing
  return mods::holds_same_mod(staged, dest.path.parent_path() / base::utf8_path(other), unread);
}

// The finished download into its place, never through another file's name: the text of why
// not, or none once it is there. A file it may replace makes room first (on Windows the new
// file would otherwise stand under the old one's name).
std::optional<std::string> place_download(const Placing& placing, platform::TempFile staged, const Destination& dest) {
  const fs::path folder = dest.path.parent_path();
  const std::string name = base::path_utf8(dest.path.filename());
  std::error_code ec;
  if (auto other = util::other_name_taken(folder, name)) {
    if (!may_replace(placing, dest, *other, staged)) return mods::name_taken_text(*other);
    ec = mods::keep_in_place_of(std::move(staged), dest.path, folder / base::utf8_path(*other));
  } else {
    ec = staged.keep(dest.path);
  }
  if (ec) return AppError::io(ec).display();
  return std::nullopt;
}

// True when one URL delivered the file and it took its place. The destination's folder must
// exist already: a sync writes into the instance's own folders, it does not lay out new ones.
bool download_entry(const ManifestFile& f, const fs::path& instance, const std::string& name, DeadOrigins& dead,
                    const Placing& placing) {
  const auto found = entry_destination(instance, f.path);
  if (!found) return false;
  const fs::path& dest = found->path;
  // Streamed to a part file beside the destination and checked on the way, so neither a
  // large nor an endless file is ever held in memory; a body that fails its digest or the
  // size limit leaves nothing behind.
  util::StreamOptions opts;
  opts.max_bytes = kMaxSyncFileBytes;
  opts.retry = false;  // the entry's next URL is the sync's own retry
  const auto digest = verification_digest(f);
  std::optional<std::string> last_error;
  for (const auto& url : f.downloads) {
    if (auto d = dead.find(url_origin(url)); d != dead.end()) {
      last_error = d->second;
      continue;
    }
    try {
      if (!fs::is_directory(dest.parent_path()))
        throw AppError::io(std::make_error_code(std::errc::no_such_file_or_directory));
      platform::TempFile staged = util::download_unkept(url, dest, digest, opts);
      last_error = place_download(placing, std::move(staged), *found);
      if (!last_error) return true;
      break;  // the file arrived; another URL would bring the same and meet the same name
    } catch (const AppError& e) {
      last_error = e.display();
      if (e.kind() == AppError::Kind::Http && e.detail().starts_with("error sending request"))
        dead[url_origin(url)] = e.display();
    } catch (const std::exception& e) {
      last_error = e.what();
    }
  }
  if (last_error) std::fprintf(stderr, "sync: %s nicht ladbar: %s\n", name.c_str(), last_error->c_str());
  return false;
}

// The stored name of the file `name` finds in the mods folder when that is the file of this
// name (its letter case aside where the system ignores it), never another file that a Windows
// short name reaches: the record's names are the sync's own, and only those files are its to remove.
std::optional<std::string> mod_file_present(const fs::path& mods, const std::string& name) {
  if (!base::is_safe_file_name(name)) return std::nullopt;
  auto found = util::name_found(mods, name);
  if (!found || !util::same_file_name(*found, name)) return std::nullopt;
  return found;
}

bool delete_mod_file(const fs::path& mods, const std::string& name) {
  auto found = mod_file_present(mods, name);
  return found && !platform::remove_file(mods / base::utf8_path(*found));
}

// True when `folder`, with every link on the way followed, is still inside the instance.
bool resolves_inside(const fs::path& instance, const fs::path& folder) {
  return util::path_inside(platform::resolved_path(folder), platform::resolved_path(instance));
}

// Part files of this sync's downloads (and of installs) that a launcher killed meanwhile
// left behind: in the mods folder and in the folders this sync writes into, and nowhere
// else. Not in the player's worlds, not through a link that leads out of the instance (a
// mods folder shared with other instances is theirs as well), and nothing but the launcher's
// own part files. A live writer's file stays, whatever process (or PID namespace) it runs in:
// its writer holds a claim on it.
void remove_stale_downloads(const fs::path& instance, const fs::path& mods, const std::vector<const ManifestFile*>& wanted) {
  std::set<fs::path> folders{mods};
  for (const ManifestFile* f : wanted)
    if (auto dest = entry_destination(instance, f->path)) folders.insert(dest->path.parent_path());
  for (const auto& dir : folders)
    if (resolves_inside(instance, dir)) base::remove_stale_part_files(dir);
}

// Other jars of a wanted mod (an older version under another name, a disabled copy).
uint32_t remove_other_copies(const fs::path& mods, const std::vector<std::string>& wanted) {
  // Each wanted file by the name the folder holds it under.
  std::map<std::string, std::string> by_id;
  for (const auto& name : wanted) {
    auto found = mod_file_present(mods, name);
    if (!found) continue;
    if (auto id = mods::read_jar_mod_id(mods / base::utf8_path(*found))) by_id[*id] = *found;
  }
  if (by_id.empty()) return 0;
  std::vector<std::string> marked;
  ignore_failure("a folder that cannot be listed again just ends the search for copies", [&] {
    for (const auto& e : fs::directory_iterator(mods)) {
      if (!e.is_regular_file()) continue;
      std::string name = base::path_utf8(e.path().filename());
      if (std::string l = util::lower_ascii(name); !l.ends_with(".jar") && !l.ends_with(".jar.disabled")) continue;
      auto id = mods::read_jar_mod_id(e.path());
      if (!id) continue;
      auto it = by_id.find(*id);
      // The wanted file itself, also when Windows lists it in another letter case.
      if (it != by_id.end() && !util::same_file_name(it->second, name)) marked.push_back(name);
    }
  });
  uint32_t removed = 0;
  for (const auto& name : marked)
    if (delete_mod_file(mods, name)) ++removed;
  return removed;
}

// Entries whose paths differ only in letter case name one file on Windows: the later one
// would overwrite the earlier and then be retired as its "other copy". The first keeps the
// place; every later one is refused (and listed among the files that could not be loaded),
// on every system, so a manifest means the same everywhere.
class CaseTwins {
 public:
  std::optional<std::string> earlier(const std::string& path) {
    std::string folded = util::fold_file_name(base::safe_relative_path(path).value_or(path));
    auto [it, fresh] = seen_.emplace(std::move(folded), path);
    // The same path twice is one file listed twice, as it always was.
    if (fresh || it->second == path) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::string, std::string> seen_;
};

// What the pass over the wanted entries leaves: every name wanted (placed, kept or failed: the
// record lists them all), the names now there, and those that failed.
struct EntryPass {
  std::vector<std::string> wanted, present, failed;
  uint32_t kept = 0, downloaded = 0;
};

// Each wanted entry in manifest order: kept when it is there with its digest, else downloaded
// and placed, never through another file's name.
EntryPass sync_entries(base::EventSink& events, const fs::path& instance, const std::vector<const ManifestFile*>& entries,
                       const LocalTable& table, const std::vector<std::string>& previously_managed) {
  const auto total = static_cast<uint32_t>(entries.size());
  EntryPass pass;
  DeadOrigins dead;
  CaseTwins twins;
  const Placing placing(instance, entries, previously_managed);
  for (uint32_t i = 0; i < total; ++i) {
    const ManifestFile& f = *entries[i];
    const std::string name = entry_name(f.path);
    if (auto first = twins.earlier(f.path)) {
      std::fprintf(stderr,
                   "sync: %s nicht ladbar: derselbe Dateiname wie %s (Groß-/Kleinschreibung zählt unter Windows nicht)\n",
                   name.c_str(), first->c_str());
      pass.failed.push_back(name);
      continue;
    }
    const bool kept = already_present(f, table, name);
    emit_progress(events, base::SyncStage::Download, i + 1, total, kept ? name + " aktuell" : "Lade " + name + " …");
    const bool there = kept || download_entry(f, instance, name, dead, placing);
    pass.wanted.push_back(name);
    if (!there) {
      pass.failed.push_back(name);
      continue;
    }
    pass.present.push_back(name);
    ++(kept ? pass.kept : pass.downloaded);
  }
  return pass;
}

// Removes the files the last sync placed that the manifest no longer wants and that were in
// the mods folder when this sync began; answers how many (a failed removal counts too). A
// retired jar that cannot go now (a running game holds it open on Windows) joins `managed`, so
// the next sync retires it instead of leaving it for ever as the player's own.
uint32_t retire_unlisted(const fs::path& mods, const LocalTable& table, const std::vector<std::string>& wanted,
                         const std::vector<std::string>& previously_managed, std::vector<std::string>& managed) {
  std::set<std::string> wanted_set;
  for (const auto& name : wanted) wanted_set.insert(util::file_name_key(name));
  uint32_t removed = 0;
  for (const auto& name : previously_managed) {
    const std::string key = util::file_name_key(name);
    if (wanted_set.count(key) || !table.count(key)) continue;
    if (delete_mod_file(mods, name))
      ++removed;
    else if (mod_file_present(mods, name))
      managed.push_back(name);
  }
  return removed;
}

app::Loader loader_kind(const std::string& type) {
  return app::loader_from_name(util::lower_ascii(type)).value_or(app::Loader::Vanilla);
}

void update_profile(const std::string& id, const ServerManifest& m, const std::string& url) {
  app::update_profiles([&](std::vector<app::Profile>& list) {
    for (auto& p : list) {
      if (p.id != id) continue;
      p.last_pack_version = m.pack_version;
      if (!m.server_address.empty()) p.server_address = m.server_address;
      p.minecraft_version = m.minecraft;
      const app::Loader loader = loader_kind(m.loader.type);
      // A loader version belongs to its loader: kept only while the loader stays.
      if (!m.loader.version.empty())
        p.loader_version = m.loader.version;
      else if (loader != p.loader)
        p.loader_version.clear();
      p.loader = loader;
      p.sync_url = url;
      return true;
    }
    return false;
  });
}

}  // namespace

std::vector<std::string> read_sync_record(const fs::path& instance) {
  std::vector<std::string> out;
  auto text = record_file(instance).read();
  if (!text) return out;
  ignore_failure("a record that cannot be read means no file is managed yet", [&] {
    Json j = parse_strict(*text);
    if (!j.is_object() || !j.contains("managed") || !j["managed"].is_array()) return;
    for (const auto& v : j["managed"])
      if (v.is_string()) out.push_back(v.get<std::string>());
  });
  return out;
}

void write_sync_record(const fs::path& instance, const std::vector<std::string>& managed) {
  Json j = Json::object();
  j["managed"] = managed;
  record_file(instance).write(to_compact(j), [](const std::string& old) {
    return succeeds("is the old record JSON", [&] { parse_strict(old); });
  });
}

std::pair<std::string, std::string> file_sha1_sha256(const fs::path& p) {
  std::error_code ec;
  platform::File in = platform::File::open_regular(p, ec);
  if (ec) throw AppError::io(ec);
  in.advise_sequential();
  util::Hasher sha1(util::DigestAlgo::Sha1), sha256(util::DigestAlgo::Sha256);
  std::vector<char> buf(1 << 20);
  while (size_t n = in.read(buf.data(), buf.size(), ec)) {
    sha1.update(buf.data(), n);
    sha256.update(buf.data(), n);
  }
  if (ec) throw AppError::io(ec);
  return {sha1.hex_final(), sha256.hex_final()};
}

SyncResult sync_profile_mods(base::EventSink& events, const std::string& profile_id, const std::string& address) {
  emit_progress(events, base::SyncStage::Fetch, 0, 1, "Manifest wird gesucht …");
  const ResolvedManifest found = resolve_manifest(address);
  const ServerManifest& m = found.manifest;
  const std::vector<ManifestFile> entries = entries_to_sync(m);

  const fs::path instance = app::instance_dir(profile_id);
  const fs::path mods = instance / "mods";
  // Two syncs of one instance never interleave: the record's lock is held to the end. The
  // mods folder's lock keeps installs (of any launcher process) out while files are
  // replaced and retired.
  std::lock_guard lk(record_file(instance).lock());
  std::lock_guard mods_lk(mods::mods_folder_lock(mods));
  if (auto ec = platform::make_directories(mods)) throw AppError::io(ec);
  std::vector<const ManifestFile*> wanted_entries;
  for (const auto& f : entries)
    if (wanted_on_client(f)) wanted_entries.push_back(&f);
  remove_stale_downloads(instance, mods, wanted_entries);
  // The record this sync acts on is the one the last sync left: read before anything is
  // downloaded, so nothing a download writes can change which files it retires.
  const std::vector<std::string> previously_managed = read_sync_record(instance);

  emit_progress(events, base::SyncStage::Hash, 0, 1, "Lokale Mods werden geprüft …");
  const LocalTable table = scan_mods(mods);

  const auto total = static_cast<uint32_t>(wanted_entries.size());
  const EntryPass pass = sync_entries(events, instance, wanted_entries, table, previously_managed);
  SyncResult r;
  r.kept = pass.kept;
  r.downloaded = pass.downloaded;
  std::vector<std::string> managed = pass.wanted;
  r.removed = retire_unlisted(mods, table, pass.wanted, previously_managed, managed);
  // A name that was not loaded may find another file (the player's, in another letter case):
  // that file is no wanted mod whose copies go.
  r.removed += remove_other_copies(mods, pass.present);

  ignore_failure("the profile update matters more than the record; the next sync writes it again",
                 [&] { write_sync_record(instance, managed); });
  emit_progress(events, base::SyncStage::Done, total, total, "Sync abgeschlossen");
  update_profile(profile_id, m, found.url);

  if (!pass.failed.empty()) {
    throw AppError::other(std::to_string(pass.failed.size()) +
                          " Mod(s) konnten nicht geladen werden: " + util::join(pass.failed, ", "));
  }
  r.pack_version = m.pack_version;
  r.server_address = m.server_address;
  r.minecraft_version = m.minecraft;
  r.loader = m.loader.type;
  r.loader_version = m.loader.version;
  return r;
}

}  // namespace quor::modsync
