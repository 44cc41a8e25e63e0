// The zip directory reader for large mod jars, over a file with the fuzzer's bytes.
#include <fstream>

#include "fuzz_util.h"
#include "util/zip_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  const auto file = fuzz::scratch_dir() / "index.zip";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  fuzz::refusals_allowed([&] {
    auto zip = util::ZipIndex::load(file);
    for (const char* name : {"fabric.mod.json", "META-INF/mods.toml", "a", ""}) {
      fuzz::refusals_allowed([&] { (void)zip.read(name, 1 << 20); });
    }
  });
  return 0;
}
