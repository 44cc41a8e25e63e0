#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace quor::platform {

// One image of an icon file. `data` points into the file's bytes: a PNG stream or a
// headerless bitmap, as the file stores it.
struct IcoImage {
  int width = 0;
  int height = 0;
  bool png = false;
  std::string_view data;
};

// The images listed in an ICO file's directory; entries that point outside the file are
// skipped. Empty for anything that is not an icon file.
std::vector<IcoImage> ico_images(std::string_view file);

// The image to show at `size` pixels: the exact size, else the smallest larger one, else
// the largest. Null when there is none.
const IcoImage* ico_pick(const std::vector<IcoImage>& images, int size);

}  // namespace quor::platform
