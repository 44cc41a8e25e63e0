#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Archive fixtures built at test time.
namespace quor::testkit {

enum class ZipMethod { Stored, Deflate, Bzip2, Lzma, Xz, Zstd };
const char* zip_method_name(ZipMethod m);

struct FixEntry {
  std::string name;      // stored exactly as given ("../x", "/abs", "C:\\x", "a\\b")
  std::string data;      // file content, or the link target for links
  uint32_t mode = 0644;  // permission bits
  enum class Kind { File, Dir, Symlink, Hardlink } kind = Kind::File;

  static FixEntry file(std::string name, std::string data, uint32_t mode = 0644) {
    return {std::move(name), std::move(data), mode, Kind::File};
  }
  static FixEntry dir(std::string name) { return {std::move(name), {}, 0755, Kind::Dir}; }
  static FixEntry symlink(std::string name, std::string target) {
    return {std::move(name), std::move(target), 0777, Kind::Symlink};
  }
  static FixEntry hardlink(std::string name, std::string target) {
    return {std::move(name), std::move(target), 0644, Kind::Hardlink};
  }
};

// A zip whose every file entry uses `method` (folders and links are stored). The bytes are
// built in memory; write them with spit() where a file is needed.
std::string make_zip(const std::vector<FixEntry>& entries, ZipMethod method = ZipMethod::Deflate);

// ---- zips laid out by hand, whose parts may disagree -------------------------------------

struct RawEntry {
  std::string name{};   // as the directory lists it
  std::string data{};   // the content
  uint16_t method = 8;  // 0 stored, 8 deflate
  uint16_t flags = 0x800;
  uint16_t made_by = 0x031e;  // Unix
  uint32_t external = 0100644u << 16;
  // What the local header says instead, where it differs from the directory.
  std::optional<std::string> local_name{};
  std::optional<uint16_t> local_method{};
  std::optional<uint64_t> local_size{};    // uncompressed size in the local header
  std::optional<uint64_t> central_size{};  // uncompressed size in the directory
  bool listed = true;                      // false: local header and data only, listed in no directory
};

struct RawZip {
  std::vector<RawEntry> entries{};
  std::string before{};             // bytes ahead of the first entry
  std::string after_entries{};      // bytes between the last entry and the directory
  std::optional<uint16_t> count{};  // the end record's entry count instead of the true one
  std::string comment{};
};

std::string build_raw_zip(const RawZip& z);
// The pieces, for layouts build_raw_zip does not make: an entry's local header with its
// (compressed) data, its directory record, and an end record.
std::string raw_local(const RawEntry& e);
std::string raw_central(const RawEntry& e, uint32_t offset);
std::string raw_end(uint16_t count, uint32_t dir_size, uint32_t dir_offset, uint16_t comment_size);

// `data` deflated without a zlib header, as a zip entry holds it.
std::string raw_deflate(const std::string& data);

// A gzip-compressed tar (pax) with the entries as given, links included.
std::string make_tar_gz(const std::vector<FixEntry>& entries);

}  // namespace quor::testkit
