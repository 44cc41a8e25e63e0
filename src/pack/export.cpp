#include "pack/export.h"

#include <algorithm>
#include <chrono>

#include "app/profiles.h"
#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "base/safe_name.h"
#include "modrinth/api.h"
#include "modrinth/records.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/temp_file.h"
#include "platform/update_swap.h"
#include "util/archive.h"
#include "util/digest.h"
#include "util/file_names.h"
#include "util/text.h"

namespace quor::pack {

namespace fs = std::filesystem;

namespace {

bool ends_with_jar(std::string_view name) { return util::lower_ascii(name).ends_with(".jar"); }

const modrinth::VersionFile* choose_file(const modrinth::ProjectVersion& v, const std::string& sha1) {
  for (const auto& f : v.files)
    if (f.hashes.sha1 && util::equal_ignoring_ascii_case(*f.hashes.sha1, sha1)) return &f;
  return modrinth::primary_file(v);
}

// A path below the instance: not empty and not climbing out of it by its first part. A
// file whose name merely begins with two dots ("..hidden") is one of the instance's own.
bool inside(const fs::path& rel) { return !rel.empty() && *rel.begin() != ".."; }

// The place the path leads to as the file system resolves it (links, "..", and on Windows
// short names, letter case, trailing dots and blanks): text that merely looks different
// never passes for another place.
fs::path resolved(const fs::path& p) { return platform::resolved_path(p); }

// The launcher's own files inside an instance folder.
bool is_instance_record(const std::string& name) {
  if (util::same_file_name(name, kSyncRecordName)) return true;
  return std::ranges::any_of(kInstanceLockFiles, [&](const char* lock) { return util::same_file_name(name, lock); });
}

std::optional<platform::FileIdentity> identity(const fs::path& p) {
  std::error_code ec;
  return platform::file_identity(p, ec);
}

// The launcher's own places by what they are, not by the text of their paths: a player may
// move an instance (or the versions, the assets) to another drive and link it back, and the
// place it then lies in has a path outside the data folder.
struct OwnPlaces {
  std::set<platform::FileIdentity> trees;             // the data folder's folders but "instances": all theirs
  std::set<platform::FileIdentity> files;             // the data folder's files and the instances' records
  std::set<platform::FileIdentity> instances;         // the folder of the instance folders: each entry is a profile's
  std::set<platform::FileIdentity> instance_folders;  // only their records are the launcher's

  static OwnPlaces of(const fs::path& data) {
    OwnPlaces own;
    std::error_code ec;
    for (const auto& e : platform::list_folder(data, ec)) {
      const fs::path p = data / e.name;
      auto id = identity(p);
      if (!id) continue;
      if (util::same_file_name(base::path_utf8(e.name), "instances")) {
        own.instances.insert(*id);
        own.add_instances(p);
      } else {
        std::error_code kind_ec;
        (fs::is_directory(p, kind_ec) ? own.trees : own.files).insert(*id);
      }
    }
    return own;
  }

  void add_instances(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : platform::list_folder(dir, ec)) {
      auto id = identity(dir / e.name);
      if (!id) continue;
      instance_folders.insert(*id);
      if (auto record = identity(dir / e.name / kSyncRecordName)) files.insert(*record);
      for (const char* lock : kInstanceLockFiles)
        if (auto record = identity(dir / e.name / lock)) files.insert(*record);
    }
  }

  // The pack would replace one of these files, or lie in one of these places.
  bool holds(const fs::path& target) const {
    const auto at = identity(target);
    if (at && files.count(*at)) return true;
    const fs::path folder = target.parent_path();
    const auto in = identity(folder);
    if (in && instances.count(*in)) return true;
    if (in && instance_folders.count(*in) && is_instance_record(base::path_utf8(target.filename()))) return true;
    for (fs::path up = folder; !up.empty(); up = up.parent_path()) {
      if (auto id = identity(up); id && trees.count(*id)) return true;
      if (!up.has_relative_path()) break;
    }
    return false;
  }
};

// Where a pack may be written: a full path (a relative one would land wherever the launcher
// happens to run, and Windows' "C:name" in that drive's current folder; a network share is a
// full path), and never over the launcher's own files. In the data folder only an instance
// folder takes packs (the player may keep one there), and not over the sync record or a lock
// file in it, also where the instance is a link to another place.
fs::path checked_dest(const std::string& dest) {
  fs::path p = platform::plain_path(base::utf8_path(dest));
  if (dest.empty() || !platform::is_full_path(p)) throw AppError::io("Zielpfad ist kein vollständiger Pfad: " + dest);
  const fs::path target = resolved(p);
  const fs::path data = resolved(base::app_root());
  bool own = value_or_fallback<bool>("a program path that cannot be read cannot be the target either", false, [&] {
    const fs::path exe = resolved(platform::current_executable());
    return util::path_inside(target, exe) && util::path_inside(exe, target);
  });
  if (!own && util::path_inside(target, data)) {
    // The parts below the data folder (compared as the file system does, so counted, not matched).
    const auto depth = std::ranges::count_if(data, [](const fs::path& part) { return !part.empty(); });
    std::vector<fs::path> parts;
    for (const auto& part : target) parts.push_back(part);
    parts.erase(parts.begin(), parts.begin() + std::min<std::ptrdiff_t>(depth, std::ssize(parts)));
    own = parts.size() < 3 || !util::same_file_name(base::path_utf8(parts[0]), "instances") ||
          (parts.size() == 3 && is_instance_record(base::path_utf8(parts[2])));
  }
  if (own || OwnPlaces::of(base::app_root()).holds(target))
    throw AppError::io("Zielpfad ist eine Datei des Launchers: " + dest);
  return p;
}

}  // namespace

std::vector<ModEntry> scan_mod_jars(const fs::path& mods_dir) {
  std::vector<ModEntry> out;
  std::error_code ec;
  if (!fs::is_directory(mods_dir, ec)) return out;
  fs::directory_iterator it(mods_dir, ec), end;
  if (ec) throw AppError::io(ec);
  for (; it != end; it.increment(ec)) {
    if (ec) throw AppError::io(ec);
    std::string name = base::path_utf8(it->path().filename());
    // A link is not a jar of this profile: it is neither listed nor followed. A name that is
    // no UTF-8 (a Linux file in another encoding) cannot be written in the list; the jar
    // travels in the pack under its own bytes, never fetched again under another name.
    if (!it->is_regular_file(ec) || it->is_symlink(ec) || !ends_with_jar(name) || !util::is_valid_utf8(name)) continue;
    ModEntry m;
    m.filename = name;
    m.size = value_or_fallback<uint64_t>("a size that cannot be read is written as 0", 0,
                                         [&] { return static_cast<uint64_t>(fs::file_size(it->path())); });
    m.sha1 = value_or_fallback<std::string>("an unreadable jar is listed without a hash and travels in the pack", "",
                                            [&] { return util::file_sha1_hex(it->path()); });
    m.source = "bundled";
    out.push_back(std::move(m));
  }
  return out;
}

std::set<std::string> match_modrinth(std::vector<ModEntry>& mods) {
  std::vector<std::string> hashes;
  for (const auto& m : mods)
    if (!m.sha1.empty()) hashes.push_back(m.sha1);
  std::set<std::string> left_out;
  if (hashes.empty()) return left_out;
  auto answer = value_or_fallback<std::map<std::string, modrinth::ProjectVersion>>(
      "without Modrinth every jar simply travels inside the pack", {},
      [&] { return modrinth::read_version_files_answer(modrinth::version_files_body(hashes)); });
  for (auto& m : mods) {
    if (m.sha1.empty()) continue;
    auto hit = answer.find(m.sha1);
    if (hit == answer.end()) continue;
    const modrinth::VersionFile* f = choose_file(hit->second, m.sha1);
    if (!f) continue;
    m.source = "modrinth";
    m.url = f->url;
    left_out.insert(m.filename);
  }
  return left_out;
}

std::vector<std::string> not_for_windows(const std::vector<PackedPath>& packed) {
  std::vector<std::string> out;
  std::set<std::string> files;
  for (const auto& p : packed) {
    const bool unsafe = !base::safe_relative_path(p.rel);
    if (unsafe || (!p.folder && !files.insert(util::fold_file_name(p.rel)).second))
      out.push_back(kInstancePrefix + util::utf8_lossy(p.rel) + (p.folder ? "/" : ""));
  }
  return out;
}

void add_instance_dir_to_zip(util::ZipFileWriter& zip, const fs::path& instance, const fs::path& dir,
                             const std::set<std::string>& left_out, const fs::path& skip_file,
                             std::vector<PackedPath>* packed) {
  const bool top_level = dir == instance;
  std::error_code ec;
  // The platform's listing: it reads folders at any depth, past Windows' 260 characters too.
  const std::vector<platform::FolderEntry> entries = platform::list_folder(dir, ec);
  if (ec) throw AppError::io(ec);
  for (const auto& entry : entries) {
    const fs::path p = dir / entry.name;
    std::string name = base::path_utf8(entry.name);
    if (top_level && (name == kSyncRecordName || std::ranges::count(kInstanceLockFiles, name) > 0)) continue;
    if (!skip_file.empty() && util::path_inside(p, skip_file) && util::path_inside(skip_file, p)) continue;
    const fs::path rel_path = p.lexically_relative(instance);
    if (!inside(rel_path)) continue;
    const auto generic = rel_path.generic_u8string();  // "/" between the parts on every system
    const std::string rel(generic.begin(), generic.end());
    if (entry.kind == platform::EntryKind::Folder) {
      zip.add_dir(kInstancePrefix + rel + "/");
      if (packed) packed->push_back({rel, true});
      add_instance_dir_to_zip(zip, instance, p, left_out, skip_file, packed);
    } else if (entry.kind == platform::EntryKind::File) {
      if (rel == "mods/" + name && left_out.count(name)) continue;
      zip.add_file(kInstancePrefix + rel, p);
      if (packed) packed->push_back({rel, false});
    }
    // Links, sockets and devices are left out: a pack carries only what the instance holds.
  }
}

std::string export_profile(const std::string& profile_id, const std::string& dest, std::vector<std::string>* windows_lacks) {
  app::Profile profile = app::find_profile(profile_id);
  fs::path instance = app::instance_dir(profile_id);
  std::vector<ModEntry> mods = scan_mod_jars(instance / "mods");
  std::set<std::string> left_out = match_modrinth(mods);

  // Written under a temporary name beside `dest` and renamed onto it only when complete:
  // an unfinished pack is never taken for one, and any failure removes it.
  const fs::path dest_path = checked_dest(dest);
  std::error_code ec;
  platform::TempFile temp = platform::TempFile::create(dest_path, ".part", ec);
  if (ec) throw AppError::io(ec);
  // The pack may be chosen inside the instance itself; its half-written file must not go in.
  fs::path abs_instance = fs::weakly_canonical(instance, ec);
  if (ec) abs_instance = fs::absolute(instance);
  fs::path abs_temp = fs::weakly_canonical(fs::absolute(temp.path().parent_path()), ec) / temp.path().filename();
  int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  util::ZipFileWriter zip(temp.file(), now);
  zip.add_bytes(kProfileEntry, to_pretty(app::profile_to_json(profile)));
  zip.add_bytes(kModListEntry, write_modlist_json(mods));
  std::vector<PackedPath> packed;
  if (fs::is_directory(fs::symlink_status(abs_instance, ec)))
    add_instance_dir_to_zip(zip, abs_instance, abs_instance, left_out, abs_temp, &packed);
  zip.finish();
  if ((ec = temp.keep(dest_path))) throw AppError::io(ec);
  if (windows_lacks) *windows_lacks = not_for_windows(packed);
  return dest;
}

}  // namespace quor::pack
