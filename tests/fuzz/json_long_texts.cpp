// The JSON reader's own decoding of long texts (base/json_long_texts.h), which the reader
// takes only from megabytes on: here every string value of the input goes that way, whatever
// its length, and the result is held against the library's own reading of the same text. Both
// read the same value, or both refuse it; the reader alone also refuses nesting past its
// limit. Names given twice are allowed at every depth, as the library allows them. The same
// text is read a second time with every plain text kept in place (the generator's reading,
// parse_lenient_keeping, here under any name and at any length): with each stand-in turned
// back into its text, it must read the same value too. Last, the text is read strictly as a
// text given up (parse_strict_taking) and against the strict reading of it left alone.
#include <optional>
#include <string>

#include "base/json_long_texts.h"
#include "fuzz_util.h"

namespace {

void resolve(quor::Json& v) {
  if (v.is_string()) v = std::string(quor::kept_text(v.get_ref<const std::string&>()));
  if (v.is_structured())
    for (auto& e : v) resolve(e);
}

}  // namespace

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

  std::optional<Json> kept;
  try {
    kept = json_detail::parse_with_long_texts_from(text, kMaxJsonDepth, 0, {[](std::string_view) { return true; }, 0});
  } catch (const JsonError&) {
    kept.reset();
  }
  if (kept.has_value() != ours.has_value()) __builtin_trap();
  if (kept) {
    resolve(*kept);
    if (*kept != *library) __builtin_trap();
  }

  // The strict reading of a text given up, its longest value decoded in the text's own room:
  // the same value or the same refusal as the strict reading of the text left alone.
  std::optional<Json> strict, taken;
  std::string strict_refusal, taken_refusal;
  try {
    strict = json_detail::parse_with_long_texts_from(text, 0, 0);
  } catch (const JsonError& e) {
    strict_refusal = e.what();
  }
  try {
    taken = json_detail::parse_strict_taking_from(std::string(text), 0);
  } catch (const JsonError& e) {
    taken_refusal = e.what();
  }
  if (strict_refusal != taken_refusal || strict.has_value() != taken.has_value()) __builtin_trap();
  if (strict && *strict != *taken) __builtin_trap();
  return 0;
}
