#pragma once
// The two images the generator makes itself (the placeholder and the progress arrow), and the
// PNG chunk writer they share.
#include <cstdint>
#include <string>
#include <string_view>

namespace quor::kilngen {

// Appends one PNG chunk: length, type, data, CRC-32 of type and data.
void write_png_chunk(std::string& out, std::string_view type, std::string_view data);

// The 16 x 16 checkerboard written where an element has no usable image; always the same
// 852 bytes.
const std::string& placeholder_png();

// The 22 x 15 right-pointing grey arrow on transparency drawn by generated GUI screens.
const std::string& progress_arrow_png();

}  // namespace quor::kilngen
