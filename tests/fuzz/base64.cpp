// The data-URL base64 decoder of images and exports inside a project document, held against
// a reading one character at a time (the decoder takes whole groups of four at once).
#include <optional>
#include <string>

#include "fuzz_util.h"
#include "util/text.h"

namespace {

std::optional<std::string> one_by_one(std::string_view text) {
  static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto comma = text.find(',');
  if (text.empty() || comma == std::string_view::npos) return std::nullopt;
  std::string out;
  uint32_t acc = 0;
  int have = 0;
  for (char c : text.substr(comma + 1)) {
    if (c == '\n' || c == '\r' || c == ' ' || c == '=') continue;
    const auto v = digits.find(c);
    if (v == std::string::npos) return std::nullopt;
    acc = acc << 6 | static_cast<uint32_t>(v);
    if (++have == 4) {
      for (int shift : {16, 8, 0}) out += static_cast<char>(acc >> shift);
      acc = 0;
      have = 0;
    }
  }
  if (have == 3) {
    out += static_cast<char>(acc >> 10);
    out += static_cast<char>(acc >> 2);
  } else if (have == 2) {
    out += static_cast<char>(acc >> 4);
  } else if (have == 1) {
    out += static_cast<char>(acc << 2);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  const std::string_view text = fuzz::bytes(data, size);
  auto out = util::decode_data_url(text);
  // At most three bytes for every four characters of the payload.
  if (out && out->size() > size) __builtin_trap();
  if (out != one_by_one(text)) __builtin_trap();
  return 0;
}
