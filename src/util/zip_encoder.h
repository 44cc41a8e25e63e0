#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The zip writer behind zip_write_to_memory and ZipFileWriter. One deflate state serves
// every entry (reset between entries, never made anew): with tens of thousands of small
// files, creating a compressor per entry cost more than compressing. Entries are Unix ones
// (mode in the external attributes), named by their bytes, with one fixed time stamp; Zip64
// records are written where a size, an offset or the entry count needs them.
namespace quor::util {

class ZipEncoder {
 public:
  // Every byte of the archive goes to `out` in order.
  using Sink = std::function<void(std::string_view bytes)>;
  ZipEncoder(Sink out, int64_t mtime_unix);
  ~ZipEncoder();
  ZipEncoder(const ZipEncoder&) = delete;
  ZipEncoder& operator=(const ZipEncoder&) = delete;

  // A folder entry ("a/b/"), stored.
  void add_dir(const std::string& name, uint32_t perm);
  // A whole file entry: sizes and checksum go into its local header.
  void add_bytes(const std::string& name, std::string_view data, uint32_t perm);

  // A file entry whose content follows in pieces; `announced` is its expected size (it
  // decides whether the entry needs Zip64 sizes). Sizes and checksum follow the data.
  void begin_stream(const std::string& name, uint64_t announced, uint32_t perm);
  void stream(std::string_view piece);
  void end_stream();

  // The central directory and the end records.
  void finish();

 private:
  struct Central {
    std::string name;
    uint32_t crc = 0;
    uint64_t compressed = 0, size = 0, offset = 0;
    uint32_t external = 0;
    uint16_t flags = 0, method = 0;
  };

  void put(std::string_view bytes);
  void local_header(const Central& c, bool streamed, bool zip64);
  // Deflates `in` into out_ (Z_FINISH when `last`), handing full buffers to the sink.
  void deflate_piece(std::string_view in, bool last, std::string* whole);

  Sink out_;
  uint16_t dos_time_ = 0, dos_date_ = 0;
  int64_t mtime_;
  uint64_t offset_ = 0;
  std::vector<Central> central_;
  struct Deflater;
  std::unique_ptr<Deflater> z_;
  // The entry being streamed.
  Central open_;
  bool open_zip64_ = false;
  std::string buf_;
};

}  // namespace quor::util
