#include "kilngen/png.h"

#include <zlib.h>

namespace quor::kilngen {

// Both images are files of the source tree, embedded at build time: the studio's page reads
// the same files, so Run and the page's export write the same bytes.
namespace embedded {
extern const std::string_view placeholder;
extern const std::string_view progress_arrow;
}  // namespace embedded

namespace {

void put_u32(std::string& out, uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}

}  // namespace

void write_png_chunk(std::string& out, std::string_view type, std::string_view data) {
  put_u32(out, static_cast<uint32_t>(data.size()));
  out += type;
  out += data;
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(type.data()), static_cast<uInt>(type.size()));
  crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  put_u32(out, static_cast<uint32_t>(crc));
}

const std::string& placeholder_png() {
  static const std::string bytes(embedded::placeholder);
  return bytes;
}

const std::string& progress_arrow_png() {
  static const std::string bytes(embedded::progress_arrow);
  return bytes;
}

}  // namespace quor::kilngen
