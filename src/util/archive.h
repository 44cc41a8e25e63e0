#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Zip and tar.gz on libarchive. Reading a zip uses its central directory, so entries stored,
// deflated, bzip2-, LZMA-, XZ- and Zstandard-compressed all read; a zip on disk is read
// through util/zip_index.h, with its names as UTF-8. Every failure of the archive library is
// AppError(Zip) with the library's description; file-system failures are AppError(Io).
struct archive;  // libarchive's handle

namespace quor::platform {
class File;
}

namespace quor::util {

struct ArchiveEntry {
  std::string name;   // as stored in the archive
  uint64_t size = 0;  // uncompressed size as announced
  bool is_dir = false;
  bool is_symlink = false;
  bool is_hardlink = false;
  uint32_t mode = 0;  // permission bits as stored (0 when the archive has none)
};

// A zip given as a file or as bytes in memory (the bytes must outlive the call).
struct ZipSource {
  static ZipSource file(std::filesystem::path p) { return ZipSource{std::move(p), {}, false}; }
  static ZipSource memory(std::string_view bytes) { return ZipSource{{}, bytes, true}; }
  std::filesystem::path path;
  std::string_view bytes;
  bool in_memory = false;
};

// Decodes the data of one zip entry compressed with `method` (bzip2 12, LZMA 14, Zstandard 93,
// XZ 95): `read_data` fills `n` bytes of the compressed data from `offset` on, `out` receives
// the content. The archive library does the decoding from a one-entry zip whose headers are
// made from the caller's (checked) record, so it sees exactly what that record says. Zip
// errors for an unknown method or broken data.
void decode_zip_data(uint16_t method, uint16_t flags, uint64_t compressed, uint64_t size, uint32_t crc,
                     const std::function<void(char* buf, size_t n, uint64_t offset)>& read_data,
                     const std::function<void(std::string_view piece)>& out);

// Entry list in central-directory order.
std::vector<ArchiveEntry> zip_list(const ZipSource& zip);

// The content of the first entry with exactly this name, or nullopt when there is none.
// An entry larger than `max_size` fails with Zip.
std::optional<std::string> zip_read_entry(const ZipSource& zip, std::string_view name, uint64_t max_size = 256ull << 20);

// (name, content) of every regular-file entry whose name `want` accepts, in archive order.
// The sum of their sizes may not exceed `max_total`.
std::vector<std::pair<std::string, std::string>> zip_read_entries(const ZipSource& zip,
                                                                  const std::function<bool(const std::string& name)>& want,
                                                                  uint64_t max_total = 1ull << 30);

struct ZipWriteEntry {
  std::string name;  // "/"-separated; a trailing "/" makes a folder entry
  std::string data;
  uint32_t mode = 0644;
};

// Writes a deflate zip with the entries in exactly the given order and a fixed time stamp,
// so the same entries give the same bytes. zip_write replaces dest atomically.
std::string zip_write_to_memory(const std::vector<ZipWriteEntry>& entries);
void zip_write(const std::filesystem::path& dest, const std::vector<ZipWriteEntry>& entries);

class ZipEncoder;

// Writes a zip straight into a file, one entry after the other, so memory stays flat
// whatever the content's size. Every entry is Deflate-compressed at the default level and
// carries the one time stamp given; Zip64 records are written where a size or an offset
// needs them. Archive failures are Zip, file failures Io. Not finishing (an exception, a
// destructor without finish()) leaves an incomplete file for the caller to remove.
class ZipFileWriter {
 public:
  ZipFileWriter(const std::filesystem::path& file, int64_t mtime_unix);
  // Into a file the caller opened and closes (a temporary file it keeps once finished);
  // finish() writes out what is buffered but leaves it open.
  ZipFileWriter(platform::File& file, int64_t mtime_unix);
  ~ZipFileWriter();
  ZipFileWriter(const ZipFileWriter&) = delete;
  ZipFileWriter& operator=(const ZipFileWriter&) = delete;

  void add_dir(const std::string& name);  // "/"-separated, ending with "/"
  void add_bytes(const std::string& name, std::string_view data);
  // Streams the content of `src`, which must be a regular file: a symbolic link there is
  // never followed (Io).
  void add_file(const std::string& name, const std::filesystem::path& src);
  void finish();

 private:
  struct Output;
  std::unique_ptr<Output> out_;
  std::unique_ptr<ZipEncoder> enc_;
};

struct ExtractOptions {
  uint64_t max_entry_size = 2ull << 30;  // per file
  uint64_t max_total_size = 8ull << 30;  // all files together
  uint64_t max_entries = 200000;
  // A zip bomb's mark: content many times larger than the archive. Once the content passes
  // `ratio_floor` bytes it may be at most `max_ratio` times the archive's size (0: no such
  // limit). Ordinary packs, jars and runtimes stay far below; a floor spares small archives
  // of a few very compressible files.
  uint64_t max_ratio = 100;
  uint64_t ratio_floor = 64ull << 20;
  // Room left on the destination's disk, for extract_zip_folder (0: the disk is not asked):
  // content that would leave less free is refused before anything is written, by the sizes
  // the entries announce, and while writing, since the disk may fill from elsewhere meanwhile.
  uint64_t keep_free_bytes = 0;
  // The free bytes of the disk holding a folder; unset: the system's answer (tests stand in).
  std::function<uint64_t(const std::filesystem::path& folder)> free_space;
  // Optional renaming: gets the cleaned relative name ("a/b/c"), returns the name to write
  // (still checked) or nullopt to leave the entry out. E.g. strip a top folder.
  std::function<std::optional<std::string>(const std::string& name)> map_name;
};

struct ExtractResult {
  std::vector<std::string> written;  // relative names of files written
  std::vector<std::string> skipped;  // names left out: escaping paths, links, filtered
};

// Unpacks a zip or a (gzip/xz/zstd/bzip2-compressed) tar into dest, which is created.
// Entries with ".." components, a root, a drive prefix, or a backslash path that would
// climb out are skipped; symbolic and hard links are skipped (never made on disk); files
// keep their executable bits; existing files are replaced. A file, the total or the entry
// count over the limits fails with Zip and the half-written file is removed.
ExtractResult extract_archive(const std::filesystem::path& archive, const std::filesystem::path& dest,
                              const ExtractOptions& opts = {});
ExtractResult extract_archive_memory(std::string_view bytes, const std::filesystem::path& dest,
                                     const ExtractOptions& opts = {});

class ZipIndex;

// Unpacks the entries of a zip whose names (ZipIndex::disk_name_at: a Unix writer's bytes as
// they were, else UTF-8; "\" read as "/" as Windows tools write them) begin with `prefix` into
// `dest` (which must exist), each at the rest of its name, "." parts dropped. Never written,
// and listed in `skipped` (as ZipIndex::utf8_name_at shows them): a rest that begins with a
// "." part or holds a ".." part, a root or an empty part; links and special files; a name this
// system cannot hold (Windows' rule where names are compared as Windows does, drive prefixes
// and names that are no UTF-8 included, else a name Linux stores); a second entry for a file
// written already (letter case ignored where the system ignores it), or one the file system
// opens as a file written already (a Windows short name); an entry that needs a folder where
// an earlier entry is a file, or a file where an earlier one is a folder (the later of the two). Exactly the entries of the
// index's directory are read, each at its own offset; the zip is loaded in the strict form
// (ZipIndex), so one whose local headers disagree with its directory is refused before
// anything is written. Before anything is written, the entry count and the sizes the entries
// announce are held against the limits (and the free disk space); while writing, every entry
// is held to its size and CRC. Limits are Zip errors, a full disk Io; a half-written file is
// removed.
ExtractResult extract_zip_folder(const std::filesystem::path& zip, std::string_view prefix,
                                 const std::filesystem::path& dest, const ExtractOptions& opts = {});
// The same from an index the caller loaded already (strict, for its other reads too).
ExtractResult extract_zip_folder(const ZipIndex& index, std::string_view prefix, const std::filesystem::path& dest,
                                 const ExtractOptions& opts = {});

// The relative path an entry name would be written to (base::normal_relative_path), or nullopt
// when it must be skipped (escaping, absolute, drive prefix, a name Windows cannot hold, empty).
std::optional<std::string> clean_entry_name(std::string_view name);

}  // namespace quor::util
