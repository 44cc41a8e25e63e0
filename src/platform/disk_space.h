#pragma once
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace quor::platform {

// The bytes this user may still write on the file system holding `path` (which must exist);
// the system's error when it cannot be asked.
uint64_t free_disk_space(const std::filesystem::path& path, std::error_code& ec);

}  // namespace quor::platform
