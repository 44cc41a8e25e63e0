#include "platform/ico.h"

#include <cstring>

namespace quor::platform {

namespace {
uint16_t u16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at])) | uint16_t(uint8_t(b[at + 1])) << 8; }
uint32_t u32(std::string_view b, size_t at) { return uint32_t(u16(b, at)) | uint32_t(u16(b, at + 2)) << 16; }
}  // namespace

// The directory layout is fixed and tiny; the toolkit's own icon loader cannot read the
// PNG-compressed entries that icons of 256 pixels need, so the directory is read here and
// each image goes to the ordinary image loader.
std::vector<IcoImage> ico_images(std::string_view file) {
  std::vector<IcoImage> out;
  if (file.size() < 6 || u16(file, 0) != 0 || u16(file, 2) != 1) return out;
  size_t count = u16(file, 4);
  if (file.size() < 6 + 16 * count) return out;
  for (size_t i = 0; i < count; ++i) {
    size_t e = 6 + 16 * i;
    int w = uint8_t(file[e]) ? uint8_t(file[e]) : 256;
    int h = uint8_t(file[e + 1]) ? uint8_t(file[e + 1]) : 256;
    uint64_t size = u32(file, e + 8), offset = u32(file, e + 12);
    if (size == 0 || offset > file.size() || size > file.size() - offset) continue;
    IcoImage img;
    img.width = w;
    img.height = h;
    img.data = file.substr(offset, size);
    img.png = size >= 8 && std::memcmp(img.data.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
    out.push_back(img);
  }
  return out;
}

const IcoImage* ico_pick(const std::vector<IcoImage>& images, int size) {
  const IcoImage* larger = nullptr;
  const IcoImage* largest = nullptr;
  for (auto& img : images) {
    if (img.width == size) return &img;
    if (img.width > size && (!larger || img.width < larger->width)) larger = &img;
    if (!largest || img.width > largest->width) largest = &img;
  }
  return larger ? larger : largest;
}

}  // namespace quor::platform
