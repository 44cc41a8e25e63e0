// The JSON reader's own decoding of long texts (base/json_long_texts.h), which the reader
// takes only from megabytes on: here every string value of the input goes that way, whatever
// its length, and the result is held against the library's own reading of the same text. Both
// read the same value, or both refuse it; the reader alone also refuses nesting past its
// limit. Names given twice are allowed at every depth, as the library allows them.
#include <optional>

#include "base/json_long_texts.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  const std::string_view text = fuzz::bytes(data, size);
  std::optional<Json> library;
  try {
    library = Json::parse(text);
  } catch (const Json::exception&) {
    library.reset();
  }
  std::optional<Json> ours;
  std::string refusal;
  try {
    ours = json_detail::parse_with_long_texts_from(text, kMaxJsonDepth, 0);
  } catch (const JsonError& e) {
    refusal = e.what();
  }
  if (ours && !library) __builtin_trap();  // read what the library refuses
  if (!ours && library && refusal.find("nesting deeper than") == std::string::npos) __builtin_trap();
  if (ours && *ours != *library) __builtin_trap();
  return 0;
}
