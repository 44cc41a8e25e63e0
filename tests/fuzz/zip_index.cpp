// The zip directory reader over a file with the fuzzer's bytes: the lenient form mod jars
// are read with (single entries by name), and the strict form packs are unpacked with
// (every entry, its names as shown and as written back, its kind, then the pack import's
// unpacking of one folder).
#include <fstream>

#include "fuzz_util.h"
#include "util/archive.h"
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
  fuzz::refusals_allowed([&] {
    auto zip = util::ZipIndex::load(file, {.max_entries = 10000, .strict = true});
    for (size_t i = 0; i < zip.entry_count(); ++i) {
      // A name the reader calls readable is shown without a refusal.
      if (zip.name_readable_at(i))
        (void)zip.utf8_name_at(i);
      else
        fuzz::refusals_allowed([&] { (void)zip.utf8_name_at(i); });
      fuzz::refusals_allowed([&] { (void)zip.disk_name_at(i); });
      (void)zip.kind_at(i);
      fuzz::refusals_allowed([&] { zip.read_entry(i, 1 << 20, [](std::string_view) {}); });
    }
    const auto out = fuzz::scratch_dir() / "unpacked";
    std::filesystem::create_directories(out);
    util::ExtractOptions limits;
    limits.max_entry_size = 1 << 20;
    limits.max_total_size = 4 << 20;
    fuzz::refusals_allowed([&] { util::extract_zip_folder(zip, "instance/", out, limits); });
    std::error_code ec;  // the next input starts from an empty folder
    std::filesystem::remove_all(out, ec);
  });
  return 0;
}
