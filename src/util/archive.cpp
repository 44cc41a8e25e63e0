#include "util/archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

#include "base/error.h"
#include "base/fileio.h"
#include "base/safe_name.h"
#include "util/file_names.h"
#include "platform/file.h"
#include "util/zip_encoder.h"
#include "util/zip_index.h"

namespace quor::util {
namespace fs = std::filesystem;

namespace {

struct ReadGuard {
  archive* a = archive_read_new();
  ~ReadGuard() {
    if (a) archive_read_free(a);
  }
};

AppError zip_error(archive* a, const char* fallback = "archive error") {
  const char* s = a ? archive_error_string(a) : nullptr;
  return AppError::zip(s && *s ? s : fallback);
}

// libarchive takes a path in the system's own form: wide characters on Windows, bytes
// elsewhere; path::c_str() picks the matching call.
[[maybe_unused]] int open_read_file(archive* a, const char* name) { return archive_read_open_filename(a, name, 1 << 16); }
[[maybe_unused]] int open_read_file(archive* a, const wchar_t* name) {
  return archive_read_open_filename_w(a, name, 1 << 16);
}

// Opens a zip for reading through its central directory (entries whose local headers lie
// about sizes, and the later compression methods, read only this way).
void open_zip(ReadGuard& g, const ZipSource& src) {
  if (!g.a) throw AppError::zip("out of memory");
  archive_read_support_format_zip_seekable(g.a);
  int r = src.in_memory ? archive_read_open_memory(g.a, src.bytes.data(), src.bytes.size())
                        : open_read_file(g.a, src.path.c_str());
  if (r != ARCHIVE_OK) {
    if (!src.in_memory && !fs::exists(src.path))
      throw AppError::io(std::make_error_code(std::errc::no_such_file_or_directory));
    throw zip_error(g.a);
  }
}

ArchiveEntry describe(archive_entry* e) {
  ArchiveEntry out;
  const char* n = archive_entry_pathname(e);
  out.name = n ? n : "";
  out.size = archive_entry_size_is_set(e) ? static_cast<uint64_t>(archive_entry_size(e)) : 0;
  auto type = archive_entry_filetype(e);
  out.is_dir = type == AE_IFDIR;
  out.is_symlink = type == AE_IFLNK;
  out.is_hardlink = archive_entry_hardlink(e) != nullptr;
  out.mode = archive_entry_perm(e);
  return out;
}

// Returns ARCHIVE_OK / ARCHIVE_EOF; everything else becomes a Zip error. Warnings (for
// example an unknown extra field) are not fatal.
int next_header(archive* a, archive_entry** e) {
  int r = archive_read_next_header(a, e);
  if (r == ARCHIVE_EOF || r == ARCHIVE_OK || r == ARCHIVE_WARN) return r == ARCHIVE_EOF ? ARCHIVE_EOF : ARCHIVE_OK;
  throw zip_error(a);
}

// An entry announced as empty is not read: the archive library fails on some empty
// compressed streams (an LZMA entry of zero bytes), and there is nothing to get anyway.
bool announced_empty(archive_entry* e) { return archive_entry_size_is_set(e) && archive_entry_size(e) == 0; }

std::string read_data(archive* a, archive_entry* e, const std::string& name, uint64_t limit) {
  std::string out;
  if (announced_empty(e)) return out;
  char buf[1 << 16];
  for (;;) {
    la_ssize_t n = archive_read_data(a, buf, sizeof buf);
    if (n < 0) throw zip_error(a);
    if (n == 0) break;
    if (out.size() + static_cast<uint64_t>(n) > limit)
      throw AppError::zip("entry " + name + " is larger than the allowed " + std::to_string(limit) + " bytes");
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

bool is_file(archive_entry* e) { return archive_entry_filetype(e) == AE_IFREG && archive_entry_hardlink(e) == nullptr; }

// Links are never made on disk, and devices, pipes and sockets are nothing a pack holds.
bool is_link_or_special(archive_entry* e) {
  auto type = archive_entry_filetype(e);
  return type == AE_IFLNK || archive_entry_hardlink(e) != nullptr || (type != AE_IFREG && type != AE_IFDIR);
}

std::string entry_name(archive_entry* e) {
  const char* n = archive_entry_pathname(e);
  return n ? n : "";
}

AppError too_many_entries(uint64_t max) {
  return AppError::zip("archive holds more than the allowed " + std::to_string(max) + " entries");
}

}  // namespace

std::vector<ArchiveEntry> zip_list(const ZipSource& zip) {
  ReadGuard g;
  open_zip(g, zip);
  std::vector<ArchiveEntry> out;
  archive_entry* e = nullptr;
  while (next_header(g.a, &e) == ARCHIVE_OK) out.push_back(describe(e));
  return out;
}

std::optional<std::string> zip_read_entry(const ZipSource& zip, std::string_view name, uint64_t max_size) {
  ReadGuard g;
  open_zip(g, zip);
  archive_entry* e = nullptr;
  while (next_header(g.a, &e) == ARCHIVE_OK) {
    const char* n = archive_entry_pathname(e);
    if (n && name == n && is_file(e)) return read_data(g.a, e, std::string(name), max_size);
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> zip_read_entries(const ZipSource& zip,
                                                                  const std::function<bool(const std::string&)>& want,
                                                                  uint64_t max_total) {
  ReadGuard g;
  open_zip(g, zip);
  std::vector<std::pair<std::string, std::string>> out;
  uint64_t total = 0;
  archive_entry* e = nullptr;
  while (next_header(g.a, &e) == ARCHIVE_OK) {
    if (!is_file(e)) continue;
    std::string n = archive_entry_pathname(e) ? archive_entry_pathname(e) : "";
    if (!want(n)) continue;
    std::string data = read_data(g.a, e, n, max_total - total);
    total += data.size();
    out.emplace_back(std::move(n), std::move(data));
  }
  return out;
}

// ---- writing ----------------------------------------------------------------------------

std::string zip_write_to_memory(const std::vector<ZipWriteEntry>& entries) {
  std::string out;
  // A fixed time stamp (1980-01-01, the earliest a zip can hold) so equal input gives equal bytes.
  ZipEncoder zip([&out](std::string_view bytes) { out.append(bytes); }, 315532800);
  for (const auto& we : entries) {
    if (!we.name.empty() && we.name.back() == '/')
      zip.add_dir(we.name, 0755);
    else
      zip.add_bytes(we.name, we.data, we.mode);
  }
  zip.finish();
  return out;
}

void zip_write(const fs::path& dest, const std::vector<ZipWriteEntry>& entries) {
  base::write_file_atomic(dest, zip_write_to_memory(entries));
}

// ---- safe extraction --------------------------------------------------------------------

std::optional<std::string> clean_entry_name(std::string_view name) { return base::normal_relative_path(name); }

namespace {

// The most content an archive of `archive_bytes` may unpack to before it counts as a bomb.
uint64_t ratio_limit(const ExtractOptions& opts, uint64_t archive_bytes) {
  if (opts.max_ratio == 0) return UINT64_MAX;
  const uint64_t by_ratio = archive_bytes > UINT64_MAX / opts.max_ratio ? UINT64_MAX : archive_bytes * opts.max_ratio;
  return std::max(opts.ratio_floor, by_ratio);
}

AppError ratio_error(const ExtractOptions& opts, const char* verb) {
  return AppError::zip(std::string("archive content ") + verb + " more than " + std::to_string(opts.max_ratio) +
                       " times the size of the archive");
}

// What one extraction carries from entry to entry.
struct Unpacking {
  uint64_t total = 0;  // content bytes written so far
  // The folder the last file went into: archives list a folder's files together, so most
  // entries need no look at their folder at all.
  fs::path made_folder;
};

void make_folder_of(const fs::path& target, Unpacking& run) {
  fs::path folder = target.parent_path();
  if (!run.made_folder.empty() && folder == run.made_folder) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw AppError::io(ec);
  run.made_folder = std::move(folder);
}

// Never writes through something that is already there as a link (or replaces it in
// place): the entry gets a fresh file of its own. The link is looked for only when the
// create refused, which it does for a link at the path.
platform::File create_entry_file(const fs::path& target, uint32_t perm) {
  const platform::File::CreateOptions how{.executable = (perm & 0111) != 0, .no_follow = true};
  std::error_code ec;
  platform::File file = platform::File::create(target, how, ec);
  if (ec) {
    std::error_code lec;
    if (!fs::is_symlink(fs::symlink_status(target, lec))) throw AppError::io(ec);
    fs::remove(target, lec);
    file = platform::File::create(target, how, ec);
    if (ec) throw AppError::io(ec);
  }
  return file;
}

void write_entry_file(archive* a, archive_entry* e, const fs::path& target, const std::string& name, uint32_t perm,
                      const ExtractOptions& opts, Unpacking& run, uint64_t most_by_ratio, bool hold_to_announced = false) {
  make_folder_of(target, run);
  platform::File file = create_entry_file(target, perm);
  uint64_t& total = run.total;
  uint64_t size = 0;
  auto fail = [&](AppError err) {
    file = platform::File();  // closed unfinished; the partial file goes next
    std::error_code rec;
    fs::remove(target, rec);
    throw err;
  };
  char buf[1 << 16];
  for (bool more = !announced_empty(e); more;) {
    la_ssize_t n = archive_read_data(a, buf, sizeof buf);
    if (n < 0) fail(zip_error(a));
    if (n == 0) break;
    size += static_cast<uint64_t>(n);
    total += static_cast<uint64_t>(n);
    if (hold_to_announced && archive_entry_size_is_set(e) && size > static_cast<uint64_t>(archive_entry_size(e)))
      fail(AppError::zip("entry " + name + " holds more data than it announces"));
    if (size > opts.max_entry_size)
      fail(AppError::zip("entry " + name + " is larger than the allowed " + std::to_string(opts.max_entry_size) + " bytes"));
    if (total > opts.max_total_size)
      fail(AppError::zip("archive content is larger than the allowed " + std::to_string(opts.max_total_size) + " bytes"));
    if (total > most_by_ratio) fail(ratio_error(opts, "is"));
    if (auto wec = file.write_all(buf, static_cast<size_t>(n))) fail(AppError::io(wec));
  }
  if (auto cec = file.close()) {
    std::error_code rec;
    fs::remove(target, rec);
    throw AppError::io(cec);
  }
}

ExtractResult extract_from(ReadGuard& g, const fs::path& dest, const ExtractOptions& opts, uint64_t most_by_ratio) {
  std::error_code ec;
  fs::create_directories(dest, ec);
  if (ec) throw AppError::io(ec);
  ExtractResult res;
  Unpacking run;
  uint64_t count = 0;
  archive_entry* e = nullptr;
  while (next_header(g.a, &e) == ARCHIVE_OK) {
    if (++count > opts.max_entries) throw too_many_entries(opts.max_entries);
    std::string raw = entry_name(e);
    auto type = archive_entry_filetype(e);
    if (is_link_or_special(e)) {
      res.skipped.push_back(raw);
      continue;
    }
    auto clean = clean_entry_name(raw);
    if (clean && opts.map_name) {
      clean = opts.map_name(*clean);
      if (clean) clean = clean_entry_name(*clean);
    }
    if (!clean) {
      res.skipped.push_back(raw);
      continue;
    }
    fs::path target = dest / fs::path(*clean);
    if (type == AE_IFDIR) {
      fs::create_directories(target, ec);
      if (ec) throw AppError::io(ec);
      continue;
    }
    write_entry_file(g.a, e, target, *clean, archive_entry_perm(e), opts, run, most_by_ratio);
    res.written.push_back(*clean);
  }
  return res;
}

void open_any(ReadGuard& g) {
  if (!g.a) throw AppError::zip("out of memory");
  archive_read_support_format_zip_seekable(g.a);
  archive_read_support_format_tar(g.a);
  archive_read_support_format_gnutar(g.a);
  archive_read_support_filter_gzip(g.a);
  archive_read_support_filter_xz(g.a);
  archive_read_support_filter_zstd(g.a);
  archive_read_support_filter_bzip2(g.a);
}

}  // namespace

ExtractResult extract_archive(const fs::path& archive_path, const fs::path& dest, const ExtractOptions& opts) {
  ReadGuard g;
  open_any(g);
  if (open_read_file(g.a, archive_path.c_str()) != ARCHIVE_OK) {
    if (!fs::exists(archive_path)) throw AppError::io(std::make_error_code(std::errc::no_such_file_or_directory));
    throw zip_error(g.a);
  }
  std::error_code ec;
  const uint64_t size = fs::file_size(archive_path, ec);
  return extract_from(g, dest, opts, ratio_limit(opts, ec ? 0 : size));
}

ExtractResult extract_archive_memory(std::string_view bytes, const fs::path& dest, const ExtractOptions& opts) {
  ReadGuard g;
  open_any(g);
  if (archive_read_open_memory(g.a, bytes.data(), bytes.size()) != ARCHIVE_OK) throw zip_error(g.a);
  return extract_from(g, dest, opts, ratio_limit(opts, bytes.size()));
}

// ---- streaming zip writer ----------------------------------------------------------------

// The file, written through its own buffer (platform::File::write) so the system calls
// stay few however small the encoder's pieces are.
struct ZipFileWriter::Output {
  platform::File file;
};

ZipFileWriter::ZipFileWriter(const fs::path& file, int64_t mtime_unix) : out_(std::make_unique<Output>()) {
  std::error_code ec;
  out_->file = platform::File::create(file, {}, ec);
  if (ec) throw AppError::io(ec);
  enc_ = std::make_unique<ZipEncoder>(
      [out = &out_->file](std::string_view bytes) {
        if (auto wec = out->write(bytes.data(), bytes.size())) throw AppError::io(wec);
      },
      mtime_unix);
}

ZipFileWriter::~ZipFileWriter() = default;

void ZipFileWriter::add_dir(const std::string& name) { enc_->add_dir(name, 0755); }

void ZipFileWriter::add_bytes(const std::string& name, std::string_view data) { enc_->add_bytes(name, data, 0644); }

void ZipFileWriter::add_file(const std::string& name, const fs::path& src) {
  std::error_code ec;
  platform::File file = platform::File::open_read(src, /*no_follow=*/true, ec);
  if (ec) throw AppError::io(ec);
  // The size announced is the one seen now; a file that grows meanwhile is cut there, one
  // that shrinks is stored as it is (the central directory holds the real size).
  uint64_t left = file.regular_size(ec);
  if (ec) throw AppError::io(ec);
  enc_->begin_stream(name, left, 0644);
  static thread_local std::vector<char> buf(1 << 18);
  while (left > 0) {
    size_t n = file.read(buf.data(), std::min<uint64_t>(buf.size(), left), ec);
    if (ec) throw AppError::io(ec);
    if (n == 0) break;
    enc_->stream(std::string_view(buf.data(), static_cast<size_t>(n)));
    left -= static_cast<uint64_t>(n);
  }
  enc_->end_stream();
}

void ZipFileWriter::finish() {
  enc_->finish();
  if (auto ec = out_->file.close()) throw AppError::io(ec);
}

// ---- one folder of a zip ----------------------------------------------------------------

namespace {

// The part of an entry name below the prefix as a path to write, or nullopt to skip it.
std::optional<std::string> folder_relative(std::string_view rest) {
  std::string kept;
  size_t i = 0;
  bool first = true, first_kept = true;
  while (i <= rest.size()) {
    size_t j = i;
    while (j < rest.size() && rest[j] != '/' && rest[j] != '\\') ++j;
    std::string_view part = rest.substr(i, j - i);
    if (part == ".") {
      if (first) return std::nullopt;  // a name that starts "./" is not an ordinary name
    } else {
      // Empty parts stay: the checker refuses a root ("/x") and "a//b" itself.
      if (!first_kept) kept += '/';
      kept.append(part);
      first_kept = false;
    }
    first = false;
    if (j == rest.size()) break;
    i = j + 1;
  }
  return base::safe_relative_path(kept);
}

bool entry_is_dir(archive_entry* e, std::string_view name) {
  return archive_entry_filetype(e) == AE_IFDIR || (!name.empty() && (name.back() == '/' || name.back() == '\\'));
}

// Entry count and announced sizes against the limits, before anything is written: a bomb
// that says what it is fails at once.
// Read from the central directory alone: walking the entries through the archive reader
// would cost a local header read and a time conversion per entry, once more than unpacking.
// Every entry but a folder counts (a link's few bytes too, though it is never written).
void check_limits(const fs::path& zip, std::string_view prefix, const ExtractOptions& opts, uint64_t most_by_ratio) {
  const ZipIndex index = ZipIndex::open(zip);
  if (index.entry_count() > opts.max_entries) throw too_many_entries(opts.max_entries);
  uint64_t total = 0;
  std::vector<std::string> files;
  for (size_t i = 0; i < index.entry_count(); ++i) {
    const std::string_view name = index.name_at(i);
    if (!name.starts_with(prefix) || name.ends_with('/')) continue;
    if (auto rel = folder_relative(name.substr(prefix.size()))) files.push_back(std::move(*rel));
    const uint64_t size = index.entry_at(i).size;
    if (size > opts.max_entry_size)
      throw AppError::zip("entry " + std::string(name) + " announces " + std::to_string(size) +
                          " bytes, more than the allowed " + std::to_string(opts.max_entry_size));
    total += size;
    if (total > opts.max_total_size)
      throw AppError::zip("archive content would be larger than the allowed " + std::to_string(opts.max_total_size) +
                          " bytes");
    if (total > most_by_ratio) throw ratio_error(opts, "would be");
  }
  // Two entries that differ only in letter case are one file on Windows: the second would
  // land on the first, under the first's name. Refused on every system, before anything is
  // written, so a pack unpacks the same everywhere.
  if (auto dup = case_duplicate(files))
    throw AppError::zip("entries " + std::string(prefix) + dup->first + " and " + std::string(prefix) + dup->second +
                        " name the same file (letter case does not count on Windows)");
}

}  // namespace

ExtractResult extract_zip_folder(const fs::path& zip, std::string_view prefix, const fs::path& dest,
                                 const ExtractOptions& opts) {
  std::error_code size_ec;
  const uint64_t zip_size = fs::file_size(zip, size_ec);
  const uint64_t most_by_ratio = ratio_limit(opts, size_ec ? 0 : zip_size);
  check_limits(zip, prefix, opts, most_by_ratio);
  ReadGuard g;
  open_zip(g, ZipSource::file(zip));
  ExtractResult res;
  Unpacking run;
  std::error_code ec;
  archive_entry* e = nullptr;
  while (next_header(g.a, &e) == ARCHIVE_OK) {
    std::string raw = entry_name(e);
    if (!raw.starts_with(prefix) || raw.size() == prefix.size()) continue;
    auto rel = folder_relative(std::string_view(raw).substr(prefix.size()));
    if (is_link_or_special(e) || !rel) {
      res.skipped.push_back(raw);
      continue;
    }
    fs::path target = dest / base::utf8_path(*rel);
    if (entry_is_dir(e, raw)) {
      fs::create_directories(target, ec);
      if (ec) throw AppError::io(ec);
      continue;
    }
    write_entry_file(g.a, e, target, *rel, 0644, opts, run, most_by_ratio, true);
    res.written.push_back(*rel);
  }
  return res;
}

}  // namespace quor::util
