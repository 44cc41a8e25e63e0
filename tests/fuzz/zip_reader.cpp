// The general zip reader (packs, exports) over bytes in memory: the list, then every entry.
#include "fuzz_util.h"
#include "util/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  const auto zip = util::ZipSource::memory(fuzz::bytes(data, size));
  fuzz::refusals_allowed([&] {
    for (const auto& e : util::zip_list(zip))
      fuzz::refusals_allowed([&] { (void)util::zip_read_entry(zip, e.name, 1 << 20); });
  });
  fuzz::refusals_allowed([&] {
    (void)util::zip_read_entries(
        zip, [](const std::string&) { return true; }, 4 << 20);
  });
  return 0;
}
