#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

// Reads single entries of a large zip (a mod jar with tens of thousands of classes) by its
// central directory alone: loading reads the end record and the directory, reading an entry
// reads its local header and its data, nothing else. The general archive reader walks every
// local header to reach one entry, which costs a seek per class file.
//
// Stored and deflated entries are inflated here; the other methods (bzip2, LZMA, XZ,
// Zstandard) are decoded by the general archive reader from the bytes this reader hands it.
// Every entry read is held to the size and CRC its directory record states. Failures are
// AppError(Zip) with a description, or AppError(Io) when the file cannot be read.
//
// The strict form is for archives that are unpacked whole (packs): there the directory is
// the one truth, and a file whose other parts disagree with it is refused when it is loaded,
// before anything is written: more than one end record, bytes between the directory and the
// end record, a directory holding more or fewer records than the end record counts, a name
// listed twice, and local headers that do not lie one after the other from the start of the
// file to the directory or that differ from their record (name, method, flags, CRC, sizes,
// the data descriptor).
namespace quor::util {

struct ZipIndexLimits {
  uint64_t max_entries = 1'000'000;          // a directory claiming more is refused
  uint64_t max_directory_bytes = 64u << 20;  // about 500,000 entries; more is refused
  bool strict = false;
};

class ZipIndex {
 public:
  struct Entry {
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t compressed = 0;
    uint64_t size = 0;  // uncompressed, as the directory states
    uint64_t local_offset = 0;
    uint16_t made_by = 0;   // the writer's system in the high byte (0 MS-DOS, 3 Unix, ...)
    uint32_t external = 0;  // Unix mode in the high 16 bits where the writer is a Unix one
  };
  enum class Kind { File, Folder, Link, Special };

  // Throws Zip for a file that is no zip or whose directory is broken or claims absurd
  // sizes or counts (before reading them), or that the strict check refuses; Io when the
  // file cannot be opened (or is no regular file).
  static ZipIndex load(const std::filesystem::path& file, const ZipIndexLimits& limits = {});

  // The first entry with exactly this name (the stored bytes, case-sensitive), or nullopt.
  std::optional<Entry> find(std::string_view name) const;
  // The entry's content, or nullopt when there is no entry of that name. An entry whose
  // stated size exceeds max_size is refused with Zip before any of its data is read.
  std::optional<std::string> read(std::string_view name, uint64_t max_size) const;
  // The same into `out` (its content replaced, its room kept: a buffer reused from entry to
  // entry); false when there is no entry of that name.
  bool read_into(std::string_view name, uint64_t max_size, std::string& out) const;
  // The content of the entry at `i`, handed to `out` in pieces as it is decoded.
  void read_entry(size_t i, uint64_t max_size, const std::function<void(std::string_view)>& out) const;

  size_t entry_count() const { return offsets_.size(); }
  // The name as stored and the record of the entry at `i` (directory order, i < entry_count()).
  std::string_view name_at(size_t i) const;
  Entry entry_at(size_t i) const;
  // The name as UTF-8 text: as stored when the entry is flagged UTF-8 (Zip when it is not
  // valid UTF-8), and when it is plain ASCII; otherwise read in the zip's own code page,
  // CP437, except from a Unix writer, which stores names as they are on disk (Unix zip tools,
  // and this launcher's packs for names that are not UTF-8): its bytes as they are when they
  // are UTF-8, else with U+FFFD for each byte that is not.
  std::string utf8_name_at(size_t i) const;
  // False for a name flagged UTF-8 whose bytes are not UTF-8: the writer's text is lost (which
  // code page the bytes are in is not known), so the entry has no name to be written under.
  bool name_readable_at(size_t i) const;
  // The name to write the entry back under: utf8_name_at, except a Unix writer's name that is
  // not UTF-8 (a Linux file named in another encoding, or with the byte 0xFF): its bytes as
  // stored, since on Unix a name is bytes. Only a system whose names are bytes can hold it.
  std::string disk_name_at(size_t i) const;
  // What the entry is: a folder by its trailing "/" (or a Unix folder mode), a link or a
  // special file by its Unix mode, else a file.
  Kind kind_at(size_t i) const;

  uint64_t file_size() const { return file_size_; }
  // Bytes read from the file so far (end record, directory, local headers, entry data).
  uint64_t bytes_read() const { return bytes_read_; }

 private:
  std::string read_at(uint64_t offset, uint64_t len) const;
  void read_directory(uint64_t count, bool strict);
  void verify_layout();
  // Where the entry's data begins, from its local header (which must belong to it).
  uint64_t data_offset(size_t i, const Entry& e) const;
  void inflate_to(const Entry& e, uint64_t data_at, std::string_view name,
                  const std::function<void(std::string_view)>& out) const;

  std::filesystem::path path_;
  platform::File file_;
  uint64_t file_size_ = 0;
  uint64_t dir_offset_ = 0;
  std::string dir_;                // the central directory bytes
  std::vector<uint32_t> offsets_;  // start of each record in dir_
  std::vector<uint64_t> data_at_;  // strict: each entry's data offset, checked at load
  mutable uint64_t bytes_read_ = 0;
  // One inflate state for every entry read, reset between entries.
  struct Inflater;
  mutable std::shared_ptr<Inflater> inflater_;
};

}  // namespace quor::util
