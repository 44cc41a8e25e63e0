#include "kilngen/png.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace quor::kilngen {

namespace {

void put_u32(std::string& out, uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}

// A zlib stream of `raw` at the given level (0: stored blocks only).
std::string zlib_stream(const std::string& raw, int level) {
  uLongf cap = compressBound(static_cast<uLong>(raw.size()));
  std::string out(cap, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &cap, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), level) != Z_OK)
    throw std::runtime_error("zlib compression failed");
  out.resize(cap);
  return out;
}

std::string ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t colour_type) {
  std::string d;
  put_u32(d, w);
  put_u32(d, h);
  d += static_cast<char>(depth);
  d += static_cast<char>(colour_type);
  d += std::string(3, '\0');  // compression, filter, interlace
  return d;
}

const char kSignature[] = "\x89PNG\r\n\x1a\n";

std::string build_placeholder() {
  std::string raw;
  raw.reserve(16 * 49);
  for (int r = 0; r < 16; ++r) {
    raw += '\0';
    for (int c = 0; c < 16; ++c) raw += (r + c) % 2 == 0 ? "\x80\x40\xC0" : "\x60\x30\x90";
  }
  std::string png(kSignature, 8);
  write_png_chunk(png, "IHDR", ihdr(16, 16, 8, 2));
  // Level 0 gives exactly the fixed layout: header 78 01, stored blocks, Adler-32.
  write_png_chunk(png, "IDAT", zlib_stream(raw, 0));
  write_png_chunk(png, "IEND", "");
  return png;
}

std::string build_arrow() {
  const int w = 22, h = 15;
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';
    for (int x = 0; x < w; ++x) {
      bool head = x >= 14 && x <= 14 + std::min(y, 14 - y);
      bool shaft = (y >= 6 && y <= 8) && x < 14;
      raw += static_cast<char>(head || shaft ? 4 : 0);  // palette 4 is 8B8B8B, 0 transparent
    }
  }
  std::string plte;
  for (uint32_t rgb : {0x000000u, 0x000000u, 0xFFFFFFu, 0xC6C6C6u, 0x8B8B8Bu, 0x555555u, 0x373737u, 0x000000u}) {
    plte += static_cast<char>(rgb >> 16);
    plte += static_cast<char>(rgb >> 8);
    plte += static_cast<char>(rgb);
  }
  std::string png(kSignature, 8);
  write_png_chunk(png, "IHDR", ihdr(w, h, 8, 3));
  write_png_chunk(png, "PLTE", plte);
  write_png_chunk(png, "tRNS", std::string(1, '\0'));
  write_png_chunk(png, "IDAT", zlib_stream(raw, 9));
  write_png_chunk(png, "IEND", "");
  return png;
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
  static const std::string bytes = build_placeholder();
  return bytes;
}

const std::string& progress_arrow_png() {
  static const std::string bytes = build_arrow();
  return bytes;
}

}  // namespace quor::kilngen
