// A mod server's manifest as the sync reads it from the server's answer.
#include "fuzz_util.h"
#include "modsync/discovery.h"
#include "modsync/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  fuzz::refusals_allowed([&] {
    auto m = modsync::manifest_from_body("http://127.0.0.1/quor-sync.json", fuzz::bytes(data, size));
    for (const auto& f : modsync::entries_to_sync(m)) (void)modsync::wanted_on_client(f);
    (void)modsync::write_manifest(m);
  });
  return 0;
}
