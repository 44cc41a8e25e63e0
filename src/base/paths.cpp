#include "base/paths.h"

#include "base/error.h"
#include "platform/os.h"

namespace quor::base {

fs::path app_root() {
  auto home = platform::home_dir();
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
  for (const fs::path& p :
       {root, root / "meta-cache", root / "assets", root / "libraries", root / "versions", root / "instances"}) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) throw AppError::io(ec);
    // create_directories reports success when a file already stands there.
    if (!fs::is_directory(p, ec)) throw AppError::io(std::make_error_code(std::errc::file_exists));
  }
}

}  // namespace quor::base
