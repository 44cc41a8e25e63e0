/*
 * Reports the bytes still writable at a path through std::filesystem::space, answering 0 when the
 * query fails.
 */
#include "platform/disk_space.h"

namespace quor::platform {

uint64_t free_disk_space(const std::filesystem::path& path, std::error_code& ec) {
  const std::filesystem::space_info info = std::filesystem::space(path, ec);
  return ec ? 0 : static_cast<uint64_t>(info.available);
}

}  // namespace quor::platform
