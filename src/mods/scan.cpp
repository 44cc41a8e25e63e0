#include "mods/scan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

#include "app/profiles.h"
#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/runtime.h"
#include "mods/jar_meta.h"
#include "mods/scan_cache.h"
#include "util/digest.h"
#include "util/text.h"
#include "util/zip_index.h"

namespace quor::mods {
namespace fs = std::filesystem;

Json installed_mod_to_json(const InstalledMod& m) { return write_record(m); }

namespace {
Json taken(std::string& s) { return Json(std::move(s)); }
Json taken(std::optional<std::string>& s) { return s ? Json(std::move(*s)) : Json(nullptr); }
template <class M>
Json taken(M& v) {
  return JsonCodec<M>::write(v);
}
}  // namespace

Json installed_mods_to_json(std::vector<InstalledMod>&& list) {
  constexpr size_t kFields = std::tuple_size_v<decltype(Record<InstalledMod>::fields)>;
  Json out = Json::array();
  auto& items = out.get_ref<Json::array_t&>();
  items.reserve(list.size());
  for (auto& m : list) {
    Json j = Json::object();
    // Appended to the object's own vector: the names are distinct, so the map's search for an
    // earlier one (per member, per mod) would find nothing.
    auto& members = static_cast<Json::object_t::Container&>(j.get_ref<Json::object_t&>());
    members.reserve(kFields);
    // The record's own field list, so the form cannot drift from installed_mod_to_json's.
    std::apply([&](const auto&... f) { (members.emplace_back(f.key, taken(m.*(f.member))), ...); },
               Record<InstalledMod>::fields);
    items.push_back(std::move(j));
  }
  return out;
}

InstalledMod new_installed_mod(std::string name, std::string version, std::string authors, std::string description,
                               std::string source, std::optional<std::string> icon, std::string mod_id) {
  InstalledMod m;
  m.name = std::move(name);
  m.version = std::move(version);
  m.authors = std::move(authors);
  m.description = std::move(description);
  m.source = std::move(source);
  m.icon = std::move(icon);
  m.mod_id = std::move(mod_id);
  return m;
}

fs::path profile_mods_dir(const std::string& profile_id) { return app::instance_dir(profile_id) / "mods"; }

namespace {

std::optional<InstalledMod> from_fabric(const util::ZipIndex& jar, const Json& root, JarReading& reading) {
  auto icon = fabric_icon_path(find_member(root, "icon"));
  return new_installed_mod(text_or(root, "name"), text_or(root, "version"), join_authors(find_member(root, "authors")),
                           text_or(root, "description"), "fabric",
                           icon ? jar_icon_data_uri(jar, *icon, reading) : std::nullopt, text_or(root, "id"));
}

std::optional<InstalledMod> from_quilt(const util::ZipIndex& jar, const Json& root, JarReading& reading) {
  const Json& ql = member_or_null(root, "quilt_loader");
  const Json& meta = member_or_null(ql, "metadata");
  auto icon = fabric_icon_path(find_member(meta, "icon"));
  return new_installed_mod(text_or(meta, "name"), text_or(ql, "version"), join_authors(find_member(meta, "contributors")),
                           text_or(meta, "description"), "quilt",
                           icon ? jar_icon_data_uri(jar, *icon, reading) : std::nullopt, text_or(ql, "id"));
}

std::optional<InstalledMod> try_kind(const util::ZipIndex& jar, app::Loader kind, JarReading& reading) {
  using app::Loader;
  if (kind == Loader::Fabric || kind == Loader::Quilt) {
    auto bytes = read_jar_entry(jar, kind == Loader::Fabric ? kFabricJson : kQuiltJson, reading);
    if (!bytes) return std::nullopt;
    auto root = parse_metadata_json(*bytes);
    if (!root) return std::nullopt;
    return kind == Loader::Fabric ? from_fabric(jar, *root, reading) : from_quilt(jar, *root, reading);
  }
  if (kind != Loader::Forge && kind != Loader::NeoForge) return std::nullopt;
  auto bytes = read_jar_entry(jar, kind == Loader::Forge ? kForgeToml : kNeoForgeToml, reading);
  if (!bytes) return std::nullopt;
  auto t = parse_mods_toml(util::utf8_lossy(*bytes));
  return new_installed_mod(t.display_name, t.version, t.authors, t.description, app::loader_name(kind),
                           t.logo_file ? jar_icon_data_uri(jar, *t.logo_file, reading) : std::nullopt, t.mod_id);
}

}  // namespace

bool is_mod_file_name(const std::string& name) {
  std::string lower = util::lower_unicode(name);
  return lower.ends_with(".jar") || lower.ends_with(".jar.disabled");
}

std::vector<app::Loader> metadata_order(app::Loader loader) {
  using app::Loader;
  switch (loader) {
    case Loader::Fabric: return {Loader::Fabric, Loader::NeoForge, Loader::Forge, Loader::Quilt};
    case Loader::Quilt: return {Loader::Quilt, Loader::Fabric, Loader::NeoForge, Loader::Forge};
    case Loader::Forge: return {Loader::Forge, Loader::NeoForge, Loader::Quilt, Loader::Fabric};
    case Loader::NeoForge:
    case Loader::Vanilla: break;
  }
  return {Loader::NeoForge, Loader::Forge, Loader::Quilt, Loader::Fabric};
}

InstalledMod scan_jar(const fs::path& jar_path, const std::vector<app::Loader>& order, JarReading& reading) {
  std::optional<InstalledMod> found;
  reading.attempt(
      "a jar that is no zip, is damaged, or whose directory claims absurd sizes (refused before "
      "anything is read into memory) is listed without metadata, under its file name",
      [&] {
        auto jar = util::ZipIndex::load(jar_path);
        for (app::Loader kind : order)
          if ((found = try_kind(jar, kind, reading))) break;
      });
  InstalledMod m = found ? std::move(*found) : InstalledMod{};
  m.version = strip_placeholder(m.version);
  m.mod_id = util::lower_unicode(m.mod_id);
  return m;
}

namespace {

// Runs fn(0..n-1) on the blocking pool, the calling thread included, so the work finishes
// even when every pool thread is busy.
void parallel_for(size_t n, const std::function<void(size_t)>& fn) {
  struct Shared {
    std::atomic<size_t> next{0};
    size_t done = 0;
    std::mutex mu;
    std::condition_variable cv;
  };
  auto shared = std::make_shared<Shared>();
  auto work = [shared, n, &fn] {
    for (size_t i; (i = shared->next.fetch_add(1)) < n;) {
      fn(i);
      std::lock_guard lk(shared->mu);
      if (++shared->done == n) shared->cv.notify_all();
    }
  };
  size_t helpers = std::min<size_t>(n, std::max(2u, std::thread::hardware_concurrency())) - (n > 0 ? 1 : 0);
  // A helper that starts after all work is taken returns at once without touching fn.
  for (size_t h = 0; h < helpers; ++h) base::spawn_blocking(work);
  work();
  std::unique_lock lk(shared->mu);
  shared->cv.wait(lk, [&] { return shared->done == n; });
}

// A listed jar: where it is, and what says whether its remembered reading still holds.
struct Listed {
  fs::path path;
  JarStamp stamp;
};

std::vector<Listed> list_jars(const fs::path& dir) {
  std::vector<Listed> files;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return {};
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    std::string name = base::path_utf8(it->path().filename());
    if (!is_mod_file_name(name)) continue;
    Listed f{it->path(), {std::move(name), 0, 0}};
    const uint64_t size = it->file_size(fe);
    f.stamp.size = fe ? 0 : size;
    const auto time = it->last_write_time(fe);
    // Without a time the jar is read again next time, as one that changed just now would be.
    if (!fe)
      f.stamp.modified = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::file_clock::to_sys(time).time_since_epoch())
                             .count();
    files.push_back(std::move(f));
  }
  return files;
}

// Everything the list says about one jar, from the jar itself, and whether all of it could be
// read (only then is it remembered).
CachedJar read_jar(const Listed& f, const std::vector<app::Loader>& order) {
  JarReading reading;
  InstalledMod m = scan_jar(f.path, order, reading);
  m.filename = f.stamp.filename;
  m.enabled = util::lower_unicode(f.stamp.filename).ends_with(".jar");
  m.size = f.stamp.size;
  if (util::trim_unicode(m.name).empty()) {
    std::string_view n = f.stamp.filename;
    if (n.ends_with(".disabled")) n.remove_suffix(9);
    if (n.ends_with(".jar")) n.remove_suffix(4);
    m.name = n;
  }
  // No icon and no hash is how the page knows a jar that was not read whole: nothing else
  // leaves both empty.
  if (!m.icon)
    m.sha1 = reading.value_or<std::string>("a jar that cannot be read or hashed keeps an empty hash and is not looked up",
                                           "", [&] { return util::file_sha1_hex(f.path); });
  return CachedJar{f.stamp, std::move(m), reading.whole()};
}

bool same_stamp(const JarStamp& a, const JarStamp& b) { return a.size == b.size && a.modified == b.modified; }

}  // namespace

void sort_by_name(std::vector<InstalledMod>& mods) {
  std::vector<std::string> keys(mods.size());
  for (size_t i = 0; i < mods.size(); ++i) keys[i] = util::lower_unicode(mods[i].name);
  std::vector<size_t> idx(mods.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<InstalledMod> out;
  out.reserve(mods.size());
  for (size_t i : idx) out.push_back(std::move(mods[i]));
  mods = std::move(out);
}

std::vector<InstalledMod> scan_mods_dir(const fs::path& dir, app::Loader loader) {
  const std::vector<Listed> files = list_jars(dir);
  auto remembered = files.empty() ? std::map<std::string, CachedJar>{} : load_scan_cache(dir, loader);
  std::vector<CachedJar> jars(files.size());
  std::vector<size_t> unread;
  for (size_t i = 0; i < files.size(); ++i) {
    auto it = remembered.find(files[i].stamp.filename);
    if (it != remembered.end() && same_stamp(it->second.stamp, files[i].stamp))
      jars[i] = std::move(it->second);
    else
      unread.push_back(i);
  }
  const auto order = metadata_order(loader);
  parallel_for(unread.size(), [&](size_t k) { jars[unread[k]] = read_jar(files[unread[k]], order); });
  // Written again only when what it would hold changed: a settled jar read afresh and whole,
  // or a remembered one gone or changed.
  const bool learnt = std::any_of(unread.begin(), unread.end(), [&](size_t i) { return remembers(jars[i]); });
  const bool changed = learnt || remembered.size() != files.size() - unread.size();
  // Remembered first, so the readings can then be moved into the list: a copy of a folder's
  // icons is megabytes of new memory.
  if (changed) save_scan_cache(dir, loader, jars);
  std::vector<InstalledMod> mods;
  mods.reserve(jars.size());
  for (auto& j : jars) mods.push_back(std::move(j.mod));
  sort_by_name(mods);
  return mods;
}

std::vector<InstalledMod> scan_installed_mods(const std::string& profile_id) {
  app::Loader loader = app::Loader::Vanilla;
  for (const auto& p : app::load_profiles())
    if (p.id == profile_id) {
      loader = p.loader;
      break;
    }
  auto dir = value_or_fallback<std::optional<fs::path>>("an id that cannot name a folder has no mods folder", std::nullopt,
                                                        [&] { return profile_mods_dir(profile_id); });
  return dir ? scan_mods_dir(*dir, loader) : std::vector<InstalledMod>{};
}

}  // namespace quor::mods
