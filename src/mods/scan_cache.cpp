#include "mods/scan_cache.h"

#include <charconv>
#include <chrono>
#include <concepts>
#include <functional>
#include <utility>

#include "base/answer_envelope.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/json_long_texts.h"
#include "base/json_store.h"
#include "base/paths.h"
#include "platform/memory.h"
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

// The file's text is written here, not through a JSON value: the value would be one more copy
// of every icon, and the library writes a text a character at a time (a folder's icons are
// megabytes). Compact: the reader takes any form.
void write_cell(const std::string& v, std::string& out) { base::append_json_text(v, out); }
void write_cell(const std::optional<std::string>& v, std::string& out) {
  if (v)
    base::append_json_text(*v, out);
  else
    out += "null";
}
void write_cell(bool v, std::string& out) { out += v ? "true" : "false"; }
template <std::integral N>
void write_cell(N v, std::string& out) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

void write_row(const CachedJar& jar, std::string& out) {
  out += '[';
  write_cell(jar.stamp.modified, out);
  std::apply([&](const auto&... f) { ((out += ',', write_cell(jar.mod.*(f.member), out)), ...); },
             Record<InstalledMod>::fields);
  out += ']';
}

// About the written length (every text, a little for the rest), so the text is sized once.
size_t length_hint(const std::vector<CachedJar>& jars) {
  size_t n = 256;
  for (const auto& j : jars) {
    const InstalledMod& m = j.mod;
    n += 128 + m.filename.size() + m.name.size() + m.version.size() + m.authors.size() + m.description.size() +
         (m.icon ? m.icon->size() : 0) + m.source.size() + m.mod_id.size() + m.sha1.size();
  }
  return n;
}

std::string cache_text(const fs::path& dir, app::Loader loader, const std::vector<CachedJar>& jars) {
  std::string out;
  platform::reserve_large(out, length_hint(jars));
  out += R"({"form":)";
  write_cell(kForm, out);
  out += R"(,"folder":)";
  write_cell(base::path_utf8(dir), out);
  out += R"(,"loader":)";
  out += to_compact(JsonCodec<app::Loader>::write(loader));
  out += R"(,"mods":[)";
  bool first = true;
  for (const auto& jar : jars) {
    if (!remembers(jar)) continue;
    if (!std::exchange(first, false)) out += ',';
    write_row(jar, out);
  }
  out += "]}\n";
  return out;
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

// A cache: a file that cannot be read is read as none and replaced.
base::OwnedFile cache_file(const fs::path& dir) {
  return base::OwnedFile(cache_path(dir), base::WhenUnreadable::StartAfresh);
}

// The store's reading, with the long plain texts left in the file's text until each is copied
// out of it, once.
ScanCache read_cache(const fs::path& dir) {
  const auto text = cache_file(dir).read();
  if (!text) return {};
  return value_or_fallback<ScanCache>("a damaged cache counts as none; the next save replaces it", {}, [&] {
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

void save_scan_cache(const fs::path& dir, app::Loader loader, const std::vector<CachedJar>& jars) {
  ignore_failure("the list is complete without its cache; the next listing reads the jars again",
                 [&] { cache_file(dir).write(cache_text(dir, loader, jars)); });
}

}  // namespace quor::mods
