// Every metadata reader of a mod jar: the first byte picks the metadata file, the rest is
// its content; the jar goes through the same scan the mods list uses.
#include "mods/jar_meta.h"
#include "fuzz_util.h"
#include "mods/scan.h"
#include "util/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  if (size == 0) return 0;
  static const std::string_view names[] = {mods::kFabricJson, mods::kQuiltJson, mods::kForgeToml, mods::kNeoForgeToml};
  const std::string_view name = names[data[0] % 4];
  const std::string content(fuzz::bytes(data + 1, size - 1));
  const auto jar = fuzz::scratch_dir() / "mod.jar";
  util::zip_write(jar, {{std::string(name), content}, {"icon.png", "\x89PNG"}});
  fuzz::refusals_allowed([&] {
    mods::JarReading reading;
    (void)mods::scan_jar(jar, {app::Loader::Fabric, app::Loader::Quilt, app::Loader::Forge, app::Loader::NeoForge}, reading);
  });
  fuzz::refusals_allowed([&] {
    if (auto j = mods::parse_metadata_json(content)) {
      (void)mods::join_authors(&*j);
      if (j->is_object() && j->contains("icon")) (void)mods::fabric_icon_path(&(*j)["icon"]);
    }
  });
  return 0;
}
