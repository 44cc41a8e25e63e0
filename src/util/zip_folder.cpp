// One folder of a checked zip unpacked into a folder on disk: the packs' instance files and a
// modpack's overrides.
#include <algorithm>
#include <set>

#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/safe_name.h"
#include "platform/disk_space.h"
#include "platform/file.h"
#include "platform/files.h"
#include "util/archive.h"
#include "util/archive_internal.h"
#include "util/file_names.h"
#include "util/text.h"
#include "util/zip_index.h"

namespace quor::util {
namespace fs = std::filesystem;

namespace {

using detail::Unpacking;

// How often the disk is asked again while content is written.
constexpr uint64_t kSpaceCheckEvery = 64ull << 20;

// A name this system can hold. Where names are compared as Windows does (Windows itself, or a
// test standing in for it) that is Windows' rule, which also refuses a drive prefix ("C:x")
// and bytes that are no UTF-8 (Windows names are UTF-16); elsewhere every name Linux stores:
// up to 255 bytes without a NUL. A backup made on Linux holds "Base: Part 2", "a:b.txt",
// "end." or a name in another encoding as the player named them, and gets them back there.
bool system_holds(std::string_view part) {
  if (platform::file_names_ignore_case()) return base::is_safe_file_name(part);
  return !part.empty() && part.size() <= base::kMaxFileNameBytes && part != "." && part != ".." &&
         part.find('\0') == std::string_view::npos;
}

// The part of an entry name below the prefix ("/"-separated) as a path to write, or nullopt to
// leave it out: it begins with a "." part or holds a ".." part, a root, an empty part (one
// trailing "/" of a folder aside), or a part this system cannot hold. Other "." parts are
// dropped.
std::optional<std::string> folder_relative(std::string_view rest) {
  std::string kept;
  bool first = true;
  for (size_t i = 0;;) {
    const size_t j = std::min(rest.find('/', i), rest.size());
    const std::string_view part = rest.substr(i, j - i);
    const bool last = j == rest.size();
    if (part == "." && first) return std::nullopt;  // "./x" is not an ordinary name
    if (part.empty() && !(last && !first)) return std::nullopt;
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      if (!system_holds(part)) return std::nullopt;
      if (!kept.empty()) kept += '/';
      kept.append(part);
    }
    first = false;
    if (last) break;
    i = j + 1;
  }
  if (kept.empty()) return std::nullopt;
  return kept;
}

uint64_t free_bytes(const ExtractOptions& opts, const fs::path& dest) {
  if (opts.free_space) return opts.free_space(dest);
  std::error_code ec;
  const uint64_t free = platform::free_disk_space(dest, ec);
  return ec ? UINT64_MAX : free;  // a disk that cannot be asked is left to report itself full
}

std::string mib(uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB"; }

AppError disk_full(uint64_t need, uint64_t free) {
  return AppError::io("nicht genug freier Speicherplatz: zum Entpacken werden " + mib(need) + " gebraucht, frei sind " +
                      mib(free));
}

AppError disk_filling(uint64_t free) {
  return AppError::io("nicht genug freier Speicherplatz: der Datenträger ist beim Entpacken fast voll geworden (frei sind " +
                      mib(free) + ")");
}

struct Planned {
  size_t index;
  std::string rel;
  bool folder;
};

struct Plan {
  std::vector<Planned> entries;
  std::vector<std::string> skipped;
  uint64_t total = 0;  // the announced content of every file entry below the prefix
};

// The paths planned so far, by the key the system compares them by: files, and folders (each
// folder entry and every folder a planned entry lies in). A file and a folder cannot share a
// path, so an entry that needs one where the other is planned comes second and is left out.
class PlannedPaths {
 public:
  bool take(const std::string& rel, bool folder) {
    const std::string key = file_name_key(rel);
    for (size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1))
      if (files_.count(key.substr(0, slash))) return false;
    // A second entry for one file (two spellings, or letter case where it does not count)
    // would land on the first; a folder entry repeated is the same folder.
    if (files_.count(key) || (!folder && folders_.count(key))) return false;
    for (size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1))
      folders_.insert(key.substr(0, slash));
    (folder ? folders_ : files_).insert(key);
    return true;
  }

 private:
  std::set<std::string> files_, folders_;
};

// Every entry below the prefix: what is written where, what is left out, and the announced
// sizes against the limits, before anything is written (a bomb that says what it is fails at
// once). Every entry but a folder counts (a link's few bytes too, though it is never written).
Plan plan_folder(const ZipIndex& index, std::string_view prefix, const ExtractOptions& opts, uint64_t most_by_ratio) {
  if (index.entry_count() > opts.max_entries) throw detail::too_many_entries(opts.max_entries);
  Plan plan;
  PlannedPaths planned;
  for (size_t i = 0; i < index.entry_count(); ++i) {
    // A name flagged UTF-8 that is not has nothing to be written under: below the prefix it is
    // left out and named by its bytes repaired, as a name this system cannot hold is; the
    // rest of the pack is read on.
    const bool readable = index.name_readable_at(i);
    const std::string shown = readable ? index.utf8_name_at(i) : utf8_lossy(index.name_at(i));
    std::string name = readable ? index.disk_name_at(i) : std::string(index.name_at(i));
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
    const ZipIndex::Kind kind = index.kind_at(i);
    if (kind != ZipIndex::Kind::Folder) {
      const uint64_t size = index.entry_at(i).size;
      if (size > opts.max_entry_size)
        throw AppError::zip("entry " + shown + " announces " + std::to_string(size) + " bytes, more than the allowed " +
                            std::to_string(opts.max_entry_size));
      plan.total += size;
      if (plan.total > opts.max_total_size)
        throw AppError::zip("archive content would be larger than the allowed " + std::to_string(opts.max_total_size) +
                            " bytes");
      if (plan.total > most_by_ratio) throw detail::ratio_error(opts, "would be");
    }
    auto rel = folder_relative(std::string_view(name).substr(prefix.size()));
    const bool writable = kind == ZipIndex::Kind::File || kind == ZipIndex::Kind::Folder;
    if (!readable || !writable || !rel || !planned.take(*rel, kind == ZipIndex::Kind::Folder)) {
      plan.skipped.push_back(shown);
      continue;
    }
    plan.entries.push_back({i, std::move(*rel), kind == ZipIndex::Kind::Folder});
  }
  return plan;
}

// One entry's content into a fresh file at `target`; the announced sizes were held to the
// limits already, and the reader holds the content to them. False, with nothing written, when
// the file system reads the entry's name, or a folder on its way, as a file or folder an
// earlier entry made (on Windows a short name: "LONGFI~1.JAR" opens "longfilename-alpha.jar").
bool write_zip_entry(const ZipIndex& index, size_t i, const fs::path& target, const fs::path& dest,
                     const ExtractOptions& opts, Unpacking& run, uint64_t most_by_ratio) {
  if (!detail::make_folder_of(target, run)) return false;
  std::optional<platform::File> created = detail::create_entry_file(target, 0644);
  if (!created) return false;
  platform::File& file = *created;
  try {
    index.read_entry(i, opts.max_entry_size, [&](std::string_view piece) {
      const uint64_t before = run.total;
      run.total += piece.size();
      if (run.total > opts.max_total_size)
        throw AppError::zip("archive content is larger than the allowed " + std::to_string(opts.max_total_size) + " bytes");
      if (run.total > most_by_ratio) throw detail::ratio_error(opts, "is");
      if (opts.keep_free_bytes > 0 && before / kSpaceCheckEvery != run.total / kSpaceCheckEvery) {
        const uint64_t free = free_bytes(opts, dest);
        if (free < opts.keep_free_bytes) throw disk_filling(free);
      }
      if (auto ec = file.write(piece.data(), piece.size())) throw AppError::io(ec);
    });
    if (auto ec = file.close()) throw AppError::io(ec);
  } catch (...) {
    file = platform::File();  // closed unfinished; the partial file goes next
    ignore_error("the entry's own failure is the one reported", platform::remove_file(target));
    throw;
  }
  return true;
}

}  // namespace

ExtractResult extract_zip_folder(const ZipIndex& index, std::string_view prefix, const fs::path& dest,
                                 const ExtractOptions& opts) {
  const uint64_t most_by_ratio = detail::ratio_limit(opts, index.file_size());
  Plan plan = plan_folder(index, prefix, opts, most_by_ratio);
  if (opts.keep_free_bytes > 0) {
    const uint64_t free = free_bytes(opts, dest);
    if (free < opts.keep_free_bytes || free - opts.keep_free_bytes < plan.total)
      throw disk_full(plan.total + opts.keep_free_bytes, free);
  }
  ExtractResult res;
  res.skipped = std::move(plan.skipped);
  Unpacking run;
  for (const Planned& entry : plan.entries) {
    const fs::path target = dest / base::utf8_path(entry.rel);
    if (entry.folder) {
      // A file an earlier entry wrote under a name the system reads as this folder's.
      if (auto ec = platform::make_directories(target); ec == std::errc::not_a_directory)
        res.skipped.push_back(index.utf8_name_at(entry.index));
      else if (ec)
        throw AppError::io(ec);
      continue;
    }
    if (write_zip_entry(index, entry.index, target, dest, opts, run, most_by_ratio))
      res.written.push_back(entry.rel);
    else
      res.skipped.push_back(index.utf8_name_at(entry.index));
  }
  return res;
}

ExtractResult extract_zip_folder(const fs::path& zip, std::string_view prefix, const fs::path& dest,
                                 const ExtractOptions& opts) {
  ZipIndexLimits limits;
  limits.strict = true;
  limits.max_entries = std::max<uint64_t>(opts.max_entries, 1);
  return extract_zip_folder(ZipIndex::load(zip, limits), prefix, dest, opts);
}

}  // namespace quor::util
