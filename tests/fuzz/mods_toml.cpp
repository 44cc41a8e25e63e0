// The Forge and NeoForge mods.toml reader.
#include "fuzz_util.h"
#include "mods/jar_meta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  fuzz::refusals_allowed([&] { (void)mods::parse_mods_toml(fuzz::bytes(data, size)); });
  return 0;
}
