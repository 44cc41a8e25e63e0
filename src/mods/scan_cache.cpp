#include "mods/scan_cache.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <concepts>
#include <cstdio>
#include <functional>
#include <utility>

#include "base/answer_envelope.h"
#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/json_long_texts.h"
#include "base/json_store.h"
#include "base/paths.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "util/fingerprint.h"

namespace quor::mods {
namespace fs = std::filesystem;

namespace {

// What the file's form is. A file of another form (an older build's, a later one's) holds
// nothing for this build: its jars are read again and the file is written anew. A change to
// InstalledMod's fields is a new form. Form 2 files may hold readings of jars that could not be
// read or hashed; form 3 held the icons inside the rows.
constexpr int kForm = 4;

// The file's layout. The head, a JSON object with the form, its own length, the folder, the
// loader and a row per jar, comes first; the long plain texts (the icons' data URIs) follow it,
// each a string of its own, in the order of the rows, which give their lengths:
//   [{"form":4,"head":"<the head's length: 16 hex digits>","folder":...,"mods":[ROW,...]},"TEXT",...]
// A second listing reads the head, then each text straight into the string the list keeps: the
// file is never held whole besides (a folder's icons are megabytes, and memory a command touches
// for the first time costs more than reading the bytes). The file is one JSON document all the
// same.
constexpr size_t kHeadDigits = 16;
std::string head_start() { return R"([{"form":)" + std::to_string(kForm) + R"(,"head":")"; }

// From this length on a plain text (no escapes) stands apart, after the head.
constexpr size_t kApart = 1024;
bool stands_apart(const std::string& text) { return text.size() >= kApart && json_detail::plain_text(text); }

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
void write_cell(bool v, std::string& out) { out += v ? "true" : "false"; }
template <std::integral N>
void write_cell(N v, std::string& out) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}
// The icon: null, its text, or the length of its text standing apart.
void write_cell(const std::optional<std::string>& v, std::string& out) {
  if (!v)
    out += "null";
  else if (stands_apart(*v))
    write_cell(v->size(), out);
  else
    base::append_json_text(*v, out);
}

void write_row(const CachedJar& jar, std::string& out) {
  out += '[';
  write_cell(jar.stamp.modified, out);
  std::apply([&](const auto&... f) { ((out += ',', write_cell(jar.mod.*(f.member), out)), ...); },
             Record<InstalledMod>::fields);
  out += ']';
}

// About the written length (every text, a little for the rest), so the text is sized once.
size_t length_hint(const std::vector<const CachedJar*>& jars) {
  size_t n = 256;
  for (const CachedJar* j : jars) {
    const InstalledMod& m = j->mod;
    n += 128 + m.filename.size() + m.name.size() + m.version.size() + m.authors.size() + m.description.size() +
         (m.icon ? m.icon->size() : 0) + m.source.size() + m.mod_id.size() + m.sha1.size();
  }
  return n;
}

// The head: everything but the texts apart, its length written into it once it is known.
void write_head(const fs::path& dir, app::Loader loader, const std::vector<const CachedJar*>& jars, std::string& out) {
  out += head_start();
  const size_t length_at = out.size();
  out.append(kHeadDigits, '0');
  out += R"(","folder":)";
  write_cell(base::path_utf8(dir), out);
  out += R"(,"loader":)";
  out += to_compact(JsonCodec<app::Loader>::write(loader));
  out += R"(,"mods":[)";
  for (size_t i = 0; i < jars.size(); ++i) {
    if (i > 0) out += ',';
    write_row(*jars[i], out);
  }
  out += "]}";
  // The head runs from its "{" (after the "[") to here.
  char digits[kHeadDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(out.size() - 1));
  out.replace(length_at, kHeadDigits, digits, kHeadDigits);
}

std::string cache_text(const fs::path& dir, app::Loader loader, const std::vector<CachedJar>& all) {
  // Decided once: a jar that settles between the head and the texts would break the layout.
  std::vector<const CachedJar*> jars;
  for (const auto& jar : all)
    if (remembers(jar)) jars.push_back(&jar);
  std::string out;
  platform::reserve_large(out, length_hint(jars));
  write_head(dir, loader, jars, out);
  for (const CachedJar* jar : jars)
    if (jar->mod.icon && stands_apart(*jar->mod.icon)) {
      out += R"(,")";
      out += *jar->mod.icon;
      out += '"';
    }
  out += "]\n";
  return out;
}

// Where a text standing apart goes once it is read: the icon of the jar at `jar`, `length` bytes.
struct Apart {
  size_t jar;
  uint64_t length;
};

template <class M>
M read_cell(const Json& v) {
  if constexpr (std::is_same_v<M, std::string>)
    return json_as_text(v);
  else
    return JsonCodec<M>::read(v);
}

CachedJar read_row(const Json& row, size_t index, std::vector<Apart>& apart) {
  if (!row.is_array() || row.size() != kRowSize) throw JsonError("a remembered jar is no row of its fields");
  CachedJar jar;
  jar.stamp.modified = JsonCodec<int64_t>::read(row[0]);
  size_t at = 1;
  auto read = [&](auto& member) {
    using M = std::remove_cvref_t<decltype(member)>;
    const Json& cell = row[at++];
    if constexpr (std::is_same_v<M, std::optional<std::string>>) {
      if (cell.is_number_unsigned())
        apart.push_back({index, cell.get<uint64_t>()});
      else if (!cell.is_null())
        member = json_as_text(cell);
    } else {
      member = read_cell<M>(cell);
    }
  };
  std::apply([&](const auto&... f) { (read(jar.mod.*(f.member)), ...); }, Record<InstalledMod>::fields);
  // The listing gave the record its name and size: the stamp is the same two.
  jar.stamp.filename = jar.mod.filename;
  jar.stamp.size = jar.mod.size;
  return jar;
}

ScanCache from_json(const Json& j, std::vector<Apart>& apart) {
  ScanCache cache;
  cache.folder = json_as_text(member_or_null(j, "folder"));
  cache.loader = JsonCodec<app::Loader>::read(member_or_null(j, "loader"));
  const Json& rows = member_or_null(j, "mods");
  if (!rows.is_array()) throw JsonError(invalid_type(rows, "a sequence"));
  cache.jars.reserve(rows.size());
  for (const Json& row : rows) cache.jars.push_back(read_row(row, cache.jars.size(), apart));
  return cache;
}

// A cache: a file that cannot be read is read as none and replaced.
base::OwnedFile cache_file(const fs::path& dir) {
  return base::OwnedFile(cache_path(dir), base::WhenUnreadable::StartAfresh);
}

// Reads `file` at `at` into a text of `length` bytes; its end must lie within `size`.
std::string read_piece(const platform::File& file, uint64_t at, uint64_t length, uint64_t size) {
  if (at > size || length > size - at) throw JsonError("the remembered file ends early");
  std::string piece(length, '\0');
  if (auto ec = file.read_at(piece.data(), piece.size(), at)) throw AppError::io(ec);
  return piece;
}

void expect_piece(const platform::File& file, uint64_t at, std::string_view want, uint64_t size) {
  if (read_piece(file, at, want.size(), size) != want) throw JsonError("the remembered file is not laid out as written");
}

// The file in this build's layout: the head, then each text apart read straight into its jar's
// icon. Anything else is no cache of this build's (JsonError), or unreadable (AppError).
ScanCache read_layout(const platform::File& file) {
  std::error_code ec;
  const uint64_t size = file.regular_size(ec);
  if (ec) throw AppError::io(ec);
  // Held to what the store reads of any file; the texts are read only as far as the rows say.
  if (size > base::kMaxWholeFileBytes) throw JsonError("the remembered file is larger than any this build writes");
  const std::string start = head_start();
  const std::string opening = read_piece(file, 0, start.size() + kHeadDigits, size);
  if (!opening.starts_with(start)) throw JsonError("the remembered file is of another form");
  uint64_t head_length = 0;
  const char* digits = opening.data() + start.size();
  const auto [end, err] = std::from_chars(digits, digits + kHeadDigits, head_length, 16);
  if (err != std::errc() || end != digits + kHeadDigits) throw JsonError("the remembered file's head has no length");
  std::vector<Apart> apart;
  ScanCache cache = from_json(parse_strict(read_piece(file, 1, head_length, size)), apart);
  uint64_t at = 1 + head_length;
  for (const auto& a : apart) {
    expect_piece(file, at, R"(,")", size);
    std::string text = read_piece(file, at + 2, a.length, size);
    // Plain, as written: the JSON string is these bytes, nothing to decode.
    if (!json_detail::plain_text(text)) throw JsonError("a remembered text apart is not plain");
    expect_piece(file, at + 2 + a.length, "\"", size);
    cache.jars[a.jar].mod.icon = std::move(text);
    at += 3 + a.length;
  }
  const std::string rest = read_piece(file, at, std::min<uint64_t>(size - at, 3), size);
  if (at + rest.size() != size || (rest != "]" && rest != "]\n"))
    throw JsonError("the remembered file goes on after its texts");
  return cache;
}

ScanCache read_cache(const fs::path& dir) {
  const auto file = cache_file(dir).open_for_reading();
  if (!file) return {};
  return value_or_fallback<ScanCache>("a damaged cache counts as none; the next save replaces it", {},
                                      [&] { return read_layout(*file); });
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
