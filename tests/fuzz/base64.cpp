// The data-URL base64 decoder of images and exports inside a project document.
#include "fuzz_util.h"
#include "util/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  auto out = util::decode_data_url(fuzz::bytes(data, size));
  // At most three bytes for every four characters of the payload.
  if (out && out->size() > size) __builtin_trap();
  return 0;
}
