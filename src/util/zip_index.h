#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads single entries of a large zip (a mod jar with tens of thousands of classes) by its
// central directory alone: opening reads the end record and the directory, reading an entry
// reads its local header and its data, nothing else. The general archive reader walks every
// local header to reach one entry, which costs a seek per class file.
//
// Stored and deflated entries are inflated here; the other methods (bzip2, LZMA, XZ,
// Zstandard) are handed to the general archive reader. Failures are AppError(Zip) with a
// description, or AppError(Io) when the file cannot be read.
namespace quor::util {

struct ZipIndexLimits {
  uint64_t max_entries = 1'000'000;          // a directory claiming more is refused
  uint64_t max_directory_bytes = 64u << 20;  // about 500,000 entries; more is refused
};

class ZipIndex {
 public:
  struct Entry {
    uint16_t flags = 0;
    uint16_t method = 0;
    uint64_t compressed = 0;
    uint64_t size = 0;  // uncompressed, as the directory states
    uint64_t local_offset = 0;
  };

  // Throws Zip for a file that is no zip or whose directory is broken or claims absurd
  // sizes or counts (before reading them), Io when the file cannot be opened.
  static ZipIndex open(const std::filesystem::path& file, const ZipIndexLimits& limits = {});

  // The first entry with exactly this name (case-sensitive), or nullopt.
  std::optional<Entry> find(std::string_view name) const;
  // The entry's content, or nullopt when there is no entry of that name. An entry whose
  // stated size exceeds max_size is refused with Zip before any of its data is read.
  std::optional<std::string> read(std::string_view name, uint64_t max_size) const;

  size_t entry_count() const { return offsets_.size(); }
  // The name and the record of the entry at `i` (directory order, i < entry_count()).
  std::string_view name_at(size_t i) const;
  Entry entry_at(size_t i) const;
  // Bytes read from the file so far (end record, directory, local headers, entry data).
  uint64_t bytes_read() const { return bytes_read_; }

 private:
  std::string read_at(uint64_t offset, uint64_t len) const;
  std::string inflate_entry(const Entry& e, std::string_view name, uint64_t max_size) const;

  std::filesystem::path path_;
  mutable std::ifstream in_;
  uint64_t file_size_ = 0;
  std::string dir_;                // the central directory bytes
  std::vector<uint32_t> offsets_;  // start of each record in dir_
  mutable uint64_t bytes_read_ = 0;
  // One inflate state for every entry read, reset between entries.
  struct Inflater;
  mutable std::shared_ptr<Inflater> inflater_;
};

}  // namespace quor::util
