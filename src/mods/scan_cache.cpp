#include "mods/scan_cache.h"

#include <chrono>
#include <functional>

#include "base/failure.h"
#include "base/fileio.h"
#include "base/json_long_texts.h"
#include "base/json_store.h"
#include "base/paths.h"
#include "util/fingerprint.h"

namespace quor::mods {
namespace fs = std::filesystem;

namespace {

// What the file's form is. A file of another form (an older build's, a later one's) holds
// nothing for this build: its jars are read again and the file is written anew. Older builds
// find no "jars" in this form and do the same. A change to InstalledMod's fields is a new form.
// Form 2 files may hold readings of jars that could not be read or hashed; form 3 holds only
// whole ones.
constexpr int kForm = 3;

// From this length on a text of the cache is decoded in one pass ahead of the reader, not
// character by character, and a plain one (an icon's data URL) is not decoded at all: it is
// copied once, straight from the file's text into the list. A folder's icons are megabytes.
constexpr size_t kLongText = 1024;

// Every long plain text of the file may stay in its text: each is read through kept_text().
bool keep_every_text(std::string_view /*name*/) { return true; }

// One file per mods folder, named by the folder's path: a listing reads only its own (the file
// names its folder, so two paths of one name only take turns). Not a SHA digest: loading and
// setting up the crypto library would cost more than the rest of a second listing.
std::function<fs::path()> cache_path(const fs::path& dir) {
  util::Fingerprint h;
  h.mix_name(base::path_utf8(dir));
  const std::string name = h.hex() + ".json";
  return [name] { return base::meta_cache_dir() / "mod-lists" / name; };
}

// A jar is one array, its time and then the record's fields in their order, not an object of
// named members: the names cost more to read than the values, and a second listing reads
// little else. The field list is the record's own, so the two cannot drift apart.
constexpr size_t kRowSize = 1 + std::tuple_size_v<decltype(Record<InstalledMod>::fields)>;

template <class M>
Json write_cell(const M& v) {
  return JsonCodec<M>::write(v);
}

Json jar_row(const CachedJar& jar) {
  Json row = Json::array();
  row.get_ref<Json::array_t&>().reserve(kRowSize);
  row.push_back(jar.stamp.modified);
  std::apply([&](const auto&... f) { (row.push_back(write_cell(jar.mod.*(f.member))), ...); }, Record<InstalledMod>::fields);
  return row;
}

// A text of the row, a stand-in of the reader included.
std::string row_text(const Json& v) {
  if (!v.is_string()) throw JsonError(invalid_type(v, "a string"));
  return std::string(kept_text(v.get_ref<const std::string&>()));
}

template <class M>
M read_cell(const Json& v) {
  if constexpr (std::is_same_v<M, std::string>)
    return row_text(v);
  else if constexpr (std::is_same_v<M, std::optional<std::string>>)
    return v.is_null() ? std::nullopt : std::optional<std::string>(row_text(v));
  else
    return JsonCodec<M>::read(v);
}

CachedJar read_row(const Json& row) {
  if (!row.is_array() || row.size() != kRowSize) throw JsonError("a remembered jar is no row of its fields");
  CachedJar jar;
  jar.stamp.modified = JsonCodec<int64_t>::read(row[0]);
  size_t at = 1;
  auto read = [&](auto& member) { member = read_cell<std::remove_cvref_t<decltype(member)>>(row[at++]); };
  std::apply([&](const auto&... f) { (read(jar.mod.*(f.member)), ...); }, Record<InstalledMod>::fields);
  // The listing gave the record its name and size: the stamp is the same two.
  jar.stamp.filename = jar.mod.filename;
  jar.stamp.size = jar.mod.size;
  return jar;
}

ScanCache from_json(const Json& j) {
  ScanCache cache;
  const Json* form = find_member(j, "form");
  if (!form || *form != kForm) return cache;
  cache.folder = json_as_text(member_or_null(j, "folder"));
  cache.loader = JsonCodec<app::Loader>::read(member_or_null(j, "loader"));
  const Json& rows = member_or_null(j, "mods");
  if (!rows.is_array()) throw JsonError(invalid_type(rows, "a sequence"));
  cache.jars.reserve(rows.size());
  for (const Json& row : rows) cache.jars.push_back(read_row(row));
  return cache;
}

Json to_json(const ScanCache& cache) {
  Json rows = Json::array();
  for (const auto& jar : cache.jars) rows.push_back(jar_row(jar));
  return Json{{"form", kForm},
              {"folder", cache.folder},
              {"loader", JsonCodec<app::Loader>::write(cache.loader)},
              {"mods", std::move(rows)}};
}

base::JsonStore<ScanCache> cache_store(const fs::path& dir) {
  return base::JsonStore<ScanCache>(
      cache_path(dir), from_json, to_json, [] { return ScanCache{}; }, base::WhenUnreadable::StartAfresh);
}

// The store's reading, with the long plain texts left in the file's text until each is copied
// out of it, once.
ScanCache read_cache(const fs::path& dir) {
  const auto text = base::OwnedFile(cache_path(dir), base::WhenUnreadable::StartAfresh).read();
  if (!text) return {};
  return value_or_fallback<ScanCache>("a damaged cache counts as none; the next save keeps it aside as .bad", {}, [&] {
    return from_json(json_detail::parse_with_long_texts_from(*text, 0, kLongText, {keep_every_text, kLongText}));
  });
}

}  // namespace

bool settled(const JarStamp& stamp) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const int64_t now_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  return now_ns - stamp.modified >= int64_t{2'000'000'000};
}

std::map<std::string, CachedJar> load_scan_cache(const fs::path& dir, app::Loader loader) {
  std::map<std::string, CachedJar> out;
  ScanCache cache = read_cache(dir);
  if (cache.folder != base::path_utf8(dir) || cache.loader != loader) return out;
  for (auto& jar : cache.jars) {
    std::string name = jar.stamp.filename;
    out.emplace(std::move(name), std::move(jar));
  }
  return out;
}

bool remembers(const CachedJar& jar) { return jar.whole && settled(jar.stamp); }

void save_scan_cache(const fs::path& dir, app::Loader loader, std::vector<CachedJar> jars) {
  std::erase_if(jars, [](const CachedJar& j) { return !remembers(j); });
  ScanCache cache{base::path_utf8(dir), loader, std::move(jars)};
  ignore_failure("the list is complete without its cache; the next listing reads the jars again",
                 [&] { cache_store(dir).save(cache); });
}

}  // namespace quor::mods
