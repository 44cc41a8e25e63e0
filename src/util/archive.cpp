#include "util/archive.h"
#include "util/archive_internal.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/safe_name.h"
#include "platform/file.h"
#include "platform/files.h"
#include "util/text.h"
#include "util/zip_encoder.h"
#include "util/zip_format.h"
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

// The entry's name as UTF-8 where the library knows its encoding (a zip name flagged UTF-8,
// whatever the locale), else as stored.
std::string pathname(archive_entry* e) {
  const char* n = archive_entry_pathname_utf8(e);
  if (!n) n = archive_entry_pathname(e);
  return n ? n : "";
}

ArchiveEntry describe(archive_entry* e) {
  ArchiveEntry out;
  out.name = pathname(e);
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

std::string entry_name(archive_entry* e) { return pathname(e); }

// ---- zips on disk: through their central directory (util/zip_index.h) --------------------

// The entry's name as UTF-8; a name flagged UTF-8 that is not gets its bytes repaired.
std::string index_name(const ZipIndex& z, size_t i) {
  return value_or_fallback<std::string>("a broken name is shown repaired rather than losing the entry",
                                        utf8_lossy(z.name_at(i)), [&] { return z.utf8_name_at(i); });
}

ArchiveEntry index_entry(const ZipIndex& z, size_t i) {
  const ZipIndex::Entry e = z.entry_at(i);
  const ZipIndex::Kind kind = z.kind_at(i);
  ArchiveEntry out;
  out.name = index_name(z, i);
  out.size = e.size;
  out.is_dir = kind == ZipIndex::Kind::Folder;
  out.is_symlink = kind == ZipIndex::Kind::Link;
  const int host = e.made_by >> 8;
  out.mode = host == 3 || host == 19 ? (e.external >> 16) & 07777 : 0;
  return out;
}

std::string index_read(const ZipIndex& z, size_t i, const std::string& name, uint64_t limit) {
  if (z.entry_at(i).size > limit)
    throw AppError::zip("entry " + name + " is larger than the allowed " + std::to_string(limit) + " bytes");
  std::string out;
  z.read_entry(i, limit, [&](std::string_view piece) { out.append(piece); });
  return out;
}

}  // namespace

std::vector<ArchiveEntry> zip_list(const ZipSource& zip) {
  if (!zip.in_memory) {
    const ZipIndex z = ZipIndex::load(zip.path);
    std::vector<ArchiveEntry> out;
    for (size_t i = 0; i < z.entry_count(); ++i) out.push_back(index_entry(z, i));
    return out;
  }
  ReadGuard g;
  open_zip(g, zip);
  std::vector<ArchiveEntry> out;
  archive_entry* e = nullptr;
  while (next_header(g.a, &e) == ARCHIVE_OK) out.push_back(describe(e));
  return out;
}

std::optional<std::string> zip_read_entry(const ZipSource& zip, std::string_view name, uint64_t max_size) {
  if (!zip.in_memory) {
    const ZipIndex z = ZipIndex::load(zip.path);
    for (size_t i = 0; i < z.entry_count(); ++i)
      if (z.kind_at(i) == ZipIndex::Kind::File && index_name(z, i) == name)
        return index_read(z, i, std::string(name), max_size);
    return std::nullopt;
  }
  ReadGuard g;
  open_zip(g, zip);
  archive_entry* e = nullptr;
  while (next_header(g.a, &e) == ARCHIVE_OK) {
    if (is_file(e) && pathname(e) == name) return read_data(g.a, e, std::string(name), max_size);
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> zip_read_entries(const ZipSource& zip,
                                                                  const std::function<bool(const std::string&)>& want,
                                                                  uint64_t max_total) {
  std::vector<std::pair<std::string, std::string>> out;
  uint64_t total = 0;
  if (!zip.in_memory) {
    const ZipIndex z = ZipIndex::load(zip.path);
    for (size_t i = 0; i < z.entry_count(); ++i) {
      if (z.kind_at(i) != ZipIndex::Kind::File) continue;
      std::string n = index_name(z, i);
      if (!want(n)) continue;
      std::string data = index_read(z, i, n, max_total - total);
      total += data.size();
      out.emplace_back(std::move(n), std::move(data));
    }
    return out;
  }
  ReadGuard g;
  open_zip(g, zip);
  archive_entry* e = nullptr;
  while (next_header(g.a, &e) == ARCHIVE_OK) {
    if (!is_file(e)) continue;
    std::string n = pathname(e);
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

namespace detail {

AppError too_many_entries(uint64_t max) {
  return AppError::zip("archive holds more than the allowed " + std::to_string(max) + " entries");
}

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

bool make_folder_of(const fs::path& target, Unpacking& run) {
  fs::path folder = target.parent_path();
  if (!run.made_folder.empty() && folder == run.made_folder) return true;
  if (auto ec = platform::make_directories(folder)) {
    if (ec == std::errc::not_a_directory) return false;
    throw AppError::io(ec);
  }
  run.made_folder = std::move(folder);
  return true;
}

// Never writes through something that is already there as a link (or replaces it in
// place): the entry gets a fresh file of its own. The link is looked for only when the
// create refused, which it does for a link at the path. Nor over a file or into a folder's
// place: an archive unpacks into a fresh folder, so what is there is another entry's, reached
// under a name the file system reads as the same one (an 8.3 short name on Windows).
std::optional<platform::File> create_entry_file(const fs::path& target, uint32_t perm) {
  const platform::File::CreateOptions how{.executable = (perm & 0111) != 0, .no_follow = true, .exclusive = true};
  std::error_code ec;
  platform::File file = platform::File::create(target, how, ec);
  if (ec) {
    std::error_code kind_ec;
    const auto kind = platform::entry_kind(target, kind_ec);
    if (kind == platform::EntryKind::File || kind == platform::EntryKind::Folder) return std::nullopt;
    if (kind != platform::EntryKind::Link) throw AppError::io(ec);
    if (auto rec = platform::remove_file(target)) throw AppError::io(rec);
    file = platform::File::create(target, how, ec);
    if (ec) throw AppError::io(ec);
  }
  return file;
}

}  // namespace detail

namespace {

using detail::create_entry_file;
using detail::make_folder_of;
using detail::ratio_error;
using detail::ratio_limit;
using detail::too_many_entries;
using detail::Unpacking;

void write_entry_file(archive* a, archive_entry* e, const fs::path& target, const std::string& name, uint32_t perm,
                      const ExtractOptions& opts, Unpacking& run, uint64_t most_by_ratio) {
  if (!make_folder_of(target, run)) throw AppError::io(std::make_error_code(std::errc::not_a_directory));
  std::optional<platform::File> created = create_entry_file(target, perm);
  if (!created)
    throw AppError::zip("entry " + name +
                        " names a file or folder another entry already made (the file system reads both names as one)");
  platform::File& file = *created;
  uint64_t& total = run.total;
  uint64_t size = 0;
  auto fail = [&](AppError err) {
    file = platform::File();  // closed unfinished; the partial file goes next
    ignore_error("the entry's own failure is the one reported", platform::remove_file(target));
    throw err;
  };
  char buf[1 << 16];
  for (bool more = !announced_empty(e); more;) {
    la_ssize_t n = archive_read_data(a, buf, sizeof buf);
    if (n < 0) fail(zip_error(a));
    if (n == 0) break;
    size += static_cast<uint64_t>(n);
    total += static_cast<uint64_t>(n);
    if (size > opts.max_entry_size)
      fail(AppError::zip("entry " + name + " is larger than the allowed " + std::to_string(opts.max_entry_size) + " bytes"));
    if (total > opts.max_total_size)
      fail(AppError::zip("archive content is larger than the allowed " + std::to_string(opts.max_total_size) + " bytes"));
    if (total > most_by_ratio) fail(ratio_error(opts, "is"));
    if (auto wec = file.write_all(buf, static_cast<size_t>(n))) fail(AppError::io(wec));
  }
  if (auto cec = file.close()) fail(AppError::io(cec));
}

ExtractResult extract_from(ReadGuard& g, const fs::path& dest, const ExtractOptions& opts, uint64_t most_by_ratio) {
  if (auto ec = platform::make_directories(dest)) throw AppError::io(ec);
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
      if (auto ec = platform::make_directories(target)) throw AppError::io(ec);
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
  platform::File own;
  platform::File* file = nullptr;
};

ZipFileWriter::ZipFileWriter(platform::File& file, int64_t mtime_unix) : out_(std::make_unique<Output>()) {
  out_->file = &file;
  enc_ = std::make_unique<ZipEncoder>(
      [out = out_->file](std::string_view bytes) {
        if (auto wec = out->write(bytes.data(), bytes.size())) throw AppError::io(wec);
      },
      mtime_unix);
}

ZipFileWriter::ZipFileWriter(const fs::path& file, int64_t mtime_unix) : out_(std::make_unique<Output>()) {
  std::error_code ec;
  out_->own = platform::File::create(file, {}, ec);
  if (ec) throw AppError::io(ec);
  out_->file = &out_->own;
  enc_ = std::make_unique<ZipEncoder>(
      [out = out_->file](std::string_view bytes) {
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
  const bool own = out_->file == &out_->own;
  if (auto ec = own ? out_->own.close() : out_->file->flush()) throw AppError::io(ec);
}

// ---- other methods of a checked zip entry --------------------------------------------------

namespace {

void put_le(std::string& s, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A one-entry zip the archive library reads as a file: a local header made from the record,
// the entry's data read from the caller's file where it lies, and a directory and end record
// made from the record again. The library decodes exactly the data the record describes.
class OneEntryZip {
 public:
  OneEntryZip(uint16_t method, uint16_t flags, uint64_t compressed, uint64_t size, uint32_t crc,
              const std::function<void(char*, size_t, uint64_t)>& read_data)
      : compressed_(compressed), read_data_(read_data) {
    if (compressed > 0xFFFFFFF0ull || size >= 0xFFFFFFFFull) throw AppError::zip("entry is too large for its method");
    const uint16_t kept = flags & 0x0006;  // the method's own option bits only
    head_ += header(zip::kLocalSig, method, kept, compressed, size, crc, false);
    head_ += 'e';
    tail_ += header(zip::kDirSig, method, kept, compressed, size, crc, true);
    tail_ += 'e';
    put_le(tail_, zip::kEndSig, 4);
    put_le(tail_, 0, 4);
    put_le(tail_, 1, 2);
    put_le(tail_, 1, 2);
    put_le(tail_, kCentral + 1, 4);
    put_le(tail_, head_.size() + compressed, 4);
    put_le(tail_, 0, 2);
  }

  static la_ssize_t read(archive*, void* self, const void** out) {
    auto* z = static_cast<OneEntryZip*>(self);
    try {
      const size_t n = z->fill(z->pos_);
      z->pos_ += n;
      *out = z->buf_.data();
      return static_cast<la_ssize_t>(n);
    } catch (...) {
      z->error_ = std::current_exception();
      return -1;
    }
  }
  static la_int64_t seek(archive*, void* self, la_int64_t offset, int whence) {
    auto* z = static_cast<OneEntryZip*>(self);
    const auto base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<la_int64_t>(z->pos_) : z->size();
    if (base + offset < 0) return ARCHIVE_FATAL;
    z->pos_ = static_cast<uint64_t>(base + offset);
    return static_cast<la_int64_t>(z->pos_);
  }
  std::exception_ptr error() const { return error_; }

 private:
  static constexpr uint64_t kCentral = 46;

  static std::string header(uint32_t sig, uint16_t method, uint16_t flags, uint64_t compressed, uint64_t size, uint32_t crc,
                            bool central) {
    std::string h;
    put_le(h, sig, 4);
    if (central) put_le(h, 0x031e, 2);
    put_le(h, 63, 2);
    put_le(h, flags, 2);
    put_le(h, method, 2);
    put_le(h, 0, 2);
    put_le(h, 0x21, 2);
    put_le(h, crc, 4);
    put_le(h, compressed, 4);
    put_le(h, size, 4);
    put_le(h, 1, 2);  // the name "e"
    put_le(h, 0, 2);
    if (central) {
      put_le(h, 0, 2);
      put_le(h, 0, 2);
      put_le(h, 0, 2);
      put_le(h, 0100644u << 16, 4);
      put_le(h, 0, 4);
    }
    return h;
  }

  la_int64_t size() const { return static_cast<la_int64_t>(head_.size() + compressed_ + tail_.size()); }

  // Up to 64 KiB from `at` on, across the parts as a file would give them: the library
  // reads an LZMA entry's last block together with what follows it.
  size_t fill(uint64_t at) {
    const uint64_t head = head_.size(), data_end = head + compressed_, end = data_end + tail_.size();
    buf_.resize(static_cast<size_t>(std::min<uint64_t>(1 << 16, at < end ? end - at : 0)));
    size_t done = 0;
    while (done < buf_.size()) {
      const uint64_t p = at + done;
      size_t n = 0;
      if (p < head) {
        n = static_cast<size_t>(std::min<uint64_t>(head - p, buf_.size() - done));
        std::copy_n(head_.data() + p, n, buf_.data() + done);
      } else if (p < data_end) {
        n = static_cast<size_t>(std::min<uint64_t>(data_end - p, buf_.size() - done));
        read_data_(buf_.data() + done, n, p - head);
      } else {
        n = static_cast<size_t>(std::min<uint64_t>(end - p, buf_.size() - done));
        std::copy_n(tail_.data() + (p - data_end), n, buf_.data() + done);
      }
      done += n;
    }
    return buf_.size();
  }

  uint64_t compressed_;
  const std::function<void(char*, size_t, uint64_t)>& read_data_;
  std::string head_, tail_;
  std::vector<char> buf_;
  uint64_t pos_ = 0;
  std::exception_ptr error_;
};

}  // namespace

void decode_zip_data(uint16_t method, uint16_t flags, uint64_t compressed, uint64_t size, uint32_t crc,
                     const std::function<void(char* buf, size_t n, uint64_t offset)>& read_data,
                     const std::function<void(std::string_view)>& out) {
  if (method != 12 && method != 14 && method != 93 && method != 95)
    throw AppError::zip("compression method " + std::to_string(method) + " is not supported");
  OneEntryZip zip(method, flags, compressed, size, crc, read_data);
  ReadGuard g;
  if (!g.a) throw AppError::zip("out of memory");
  archive_read_support_format_zip_seekable(g.a);
  archive_read_set_seek_callback(g.a, &OneEntryZip::seek);
  auto rethrow = [&] {
    if (zip.error()) std::rethrow_exception(zip.error());
    throw zip_error(g.a);
  };
  if (archive_read_open2(g.a, &zip, nullptr, &OneEntryZip::read, nullptr, nullptr) != ARCHIVE_OK) rethrow();
  archive_entry* e = nullptr;
  if (archive_read_next_header(g.a, &e) != ARCHIVE_OK) rethrow();
  char buf[1 << 16];
  for (;;) {
    la_ssize_t n = archive_read_data(g.a, buf, sizeof buf);
    if (n < 0) rethrow();
    if (n == 0) break;
    out(std::string_view(buf, static_cast<size_t>(n)));
  }
}

}  // namespace quor::util
