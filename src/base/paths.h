#pragma once
#include <filesystem>

namespace quor::base {
namespace fs = std::filesystem;

// The data folder ".quorlauncher" in the user's home folder, computed afresh on every call.
fs::path app_root();
fs::path meta_cache_dir();
fs::path assets_dir();
fs::path libraries_dir();
fs::path versions_dir();
fs::path instances_dir();
// Creates the data folder, then meta-cache, assets, libraries, versions, instances; stops at
// the first failure with AppError(Io).
void ensure_dirs();

}  // namespace quor::base
