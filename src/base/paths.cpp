/*
 * Builds the launcher's data folder path under the home folder, the five folders beneath it, and
 * creates them all.
 */
#include "base/paths.h"

#include "base/error.h"
#include "platform/file.h"
#include "platform/os.h"

namespace quor::base {

fs::path app_root() {
  auto home = platform::home_dir();
  // With no home folder known, the data folder falls back to "./.quorlauncher", relative to the
  // working directory.
  if (home.empty()) home = ".";
  return home / ".quorlauncher";
}
fs::path meta_cache_dir() { return app_root() / "meta-cache"; }
fs::path assets_dir() { return app_root() / "assets"; }
fs::path libraries_dir() { return app_root() / "libraries"; }
fs::path versions_dir() { return app_root() / "versions"; }
fs::path instances_dir() { return app_root() / "instances"; }

void ensure_dirs() {
  auto root = app_root();
  // The root comes first, and the first folder that cannot be made throws, so later folders are
  // not attempted.
  for (const fs::path& p :
       {root, root / "meta-cache", root / "assets", root / "libraries", root / "versions", root / "instances"}) {
    // A file standing there gives "not a directory".
    if (auto ec = platform::make_directories(p)) throw AppError::io(ec);
  }
}

}  // namespace quor::base
