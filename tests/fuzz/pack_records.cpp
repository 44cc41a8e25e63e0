// The records a pack carries, as the import reads them: the CurseForge manifest (told apart
// by its markers), the mod list and the profile record.
#include "app/profiles.h"
#include "fuzz_util.h"
#include "pack/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  const std::string_view text = fuzz::bytes(data, size);
  (void)pack::looks_like_cf_manifest(text);
  fuzz::refusals_allowed([&] {
    const pack::CfManifest m = pack::read_cf_manifest(text);
    (void)pack::split_loader_id(pack::primary_loader_id(m));
  });
  fuzz::refusals_allowed([&] { (void)pack::read_modlist(text); });
  fuzz::refusals_allowed([&] { (void)app::profile_from_json(parse_strict(text)); });
  return 0;
}
