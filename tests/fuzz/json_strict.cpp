// The strict JSON reader every document from outside goes through.
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  fuzz::refusals_allowed([&] {
    Json j = parse_strict(fuzz::bytes(data, size));
    // What was read must write out and read back as the same value.
    if (parse_strict(to_compact(j)) != j) __builtin_trap();
  });
  return 0;
}
