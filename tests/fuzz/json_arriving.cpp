// The reading of a text while it arrives (ArrivingJson): the first byte of the input sets the
// size of the pieces it comes in and whether it ends short, the rest is the text. It must read
// as the strict reader reads the whole text (the same value, or no value where that reader
// refuses), every string value of it taken the long-text way here; a text that ends short is
// never read. Bytes that have not come yet are not there to look at: after each piece the text
// moves to a room of just its size, so a look past it is a read past the room.
#include <algorithm>
#include <optional>
#include <string>

#include "base/json_arriving.h"
#include "base/json_long_texts.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  if (size == 0) return 0;
  const size_t step = (data[0] & 0x3F) + 1;
  const bool ends_short = (data[0] & 0x40) != 0;
  const std::string whole(fuzz::bytes(data + 1, size - 1));
  const size_t limit = ends_short ? whole.size() / 2 : whole.size();

  std::optional<Json> strict;
  try {
    strict = json_detail::parse_with_long_texts_from(whole, 0, 0);
  } catch (const JsonError&) {
    strict.reset();
  }

  ArrivingJson json(whole.size(), 0);
  std::string text;
  for (size_t there = 0; there < limit;) {
    const size_t next = std::min(limit, there + step);
    text.append(whole, there, next - there);
    text.shrink_to_fit();
    there = next;
    json.advance(text);
  }
  const std::optional<Json> arriving = json.finish(text);
  if (limit < whole.size()) {
    if (arriving) __builtin_trap();  // read a text that never came whole
    return 0;
  }
  if (arriving.has_value() != strict.has_value()) __builtin_trap();
  if (arriving && *arriving != *strict) __builtin_trap();
  return 0;
}
