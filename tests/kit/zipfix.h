#pragma once
#include <cstdint>
#include <filesystem>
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

// `data` deflated without a zlib header, as a zip entry holds it.
std::string raw_deflate(const std::string& data);

// A gzip-compressed tar (pax) with the entries as given, links included.
std::string make_tar_gz(const std::vector<FixEntry>& entries);

}  // namespace quor::testkit
