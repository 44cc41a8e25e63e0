#pragma once
// Images inside a project travel as base64 data URLs; these turn them back into bytes and
// write the two images the generator makes itself (the placeholder and the progress arrow).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quor::kilngen {

// Decodes the payload after the first ",". Line feeds, carriage returns, blanks and "="
// are dropped wherever they stand; any other character outside the standard alphabet
// makes the result nothing. A tail of 1 to 3 characters still yields bytes.
std::optional<std::string> decode_data_url(std::string_view text);

// Appends one PNG chunk: length, type, data, CRC-32 of type and data.
void write_png_chunk(std::string& out, std::string_view type, std::string_view data);

// The 16 x 16 checkerboard written where an element has no usable image; always the same
// 852 bytes.
const std::string& placeholder_png();

// The 22 x 15 right-pointing grey arrow on transparency drawn by generated GUI screens.
const std::string& progress_arrow_png();

}  // namespace quor::kilngen
