// Forge and NeoForge maven-metadata.xml and the version picks made from it.
#include "forge/maven.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  fuzz::refusals_allowed([&] {
    auto versions = forge::parse_maven_versions(fuzz::bytes(data, size));
    for (const char* mc : {"1.20.1", "1.21", "1.21.1"}) {
      (void)forge::pick_forge_version(mc, versions);
      (void)forge::pick_neoforge_version(mc, versions);
    }
  });
  return 0;
}
