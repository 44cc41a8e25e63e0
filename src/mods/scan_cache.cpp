#include "mods/scan_cache.h"

#include <chrono>
#include <functional>

#include "base/failure.h"
#include "base/fileio.h"
#include "base/json_long_texts.h"
#include "base/json_store.h"
#include "base/paths.h"
#include "util/fingerprint.h"

namespace quor::mods {
namespace fs = std::filesystem;

namespace {

// From this length on a text of the cache is decoded in one pass ahead of the reader, not
// character by character, and an icon's data URL (plain ASCII) is not decoded at all: it is
// copied once, straight from the file's text into the list. A folder's icons are megabytes.
constexpr size_t kIconText = 1024;

bool is_icon(std::string_view name) { return name == "icon"; }

// One file per mods folder, named by the folder's path: a listing reads only its own (the file
// names its folder, so two paths of one name only take turns). Not a SHA digest: loading and
// setting up the crypto library would cost more than the rest of a second listing.
std::function<fs::path()> cache_path(const fs::path& dir) {
  util::Fingerprint h;
  h.mix_name(base::path_utf8(dir));
  const std::string name = h.hex() + ".json";
  return [name] { return base::meta_cache_dir() / "mod-lists" / name; };
}

base::JsonStore<ScanCache> cache_store(const fs::path& dir) {
  return base::record_store<ScanCache>(
      cache_path(dir), [] { return ScanCache{}; }, base::WhenUnreadable::StartAfresh);
}

// The store's reading. The icons are read as stand-ins for their place in `text` and then copied
// out of it, each once.
ScanCache read_cache(const fs::path& dir) {
  const auto text = base::OwnedFile(cache_path(dir), base::WhenUnreadable::StartAfresh).read();
  if (!text) return {};
  return value_or_fallback<ScanCache>("a damaged cache counts as none; the next save keeps it aside as .bad", {}, [&] {
    auto cache = read_record<ScanCache>(json_detail::parse_with_long_texts_from(*text, 0, kIconText, {is_icon, kIconText}));
    for (auto& jar : cache.jars)
      if (jar.mod.icon) *jar.mod.icon = std::string(kept_text(*jar.mod.icon));
    return cache;
  });
}

}  // namespace

bool settled(const JarStamp& stamp) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const int64_t now_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  return now_ns - stamp.modified >= int64_t{2'000'000'000};
}

std::map<std::string, CachedJar> load_scan_cache(const fs::path& dir, app::Loader loader) {
  std::map<std::string, CachedJar> out;
  ScanCache cache = read_cache(dir);
  if (cache.folder != base::path_utf8(dir) || cache.loader != loader) return out;
  for (auto& jar : cache.jars) {
    std::string name = jar.stamp.filename;
    out.emplace(std::move(name), std::move(jar));
  }
  return out;
}

void save_scan_cache(const fs::path& dir, app::Loader loader, std::vector<CachedJar> jars) {
  std::erase_if(jars, [](const CachedJar& j) { return !settled(j.stamp); });
  ScanCache cache{base::path_utf8(dir), loader, std::move(jars)};
  ignore_failure("the list is complete without its cache; the next listing reads the jars again",
                 [&] { cache_store(dir).save(cache); });
}

}  // namespace quor::mods
