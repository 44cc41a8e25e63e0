#pragma once
// The two fixed images of a generated tree (the placeholder and the progress arrow), and the
// PNG chunk writer.
#include <cstdint>
#include <string>
#include <string_view>

namespace quor::kilngen {

// Appends one PNG chunk: length, type, data, CRC-32 of type and data.
void write_png_chunk(std::string& out, std::string_view type, std::string_view data);

// The 16 x 16 checkerboard written where an element has no usable image; always the same
// 852 bytes: shared/placeholder.png, which the studio's page exports too.
const std::string& placeholder_png();

// The 22 x 15 right-pointing grey arrow on transparency drawn by generated GUI screens
// (shared/progress_arrow.png, shared with the page likewise).
const std::string& progress_arrow_png();

}  // namespace quor::kilngen
