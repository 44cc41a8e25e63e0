#include <fcntl.h>
#include <unistd.h>
#include <stdio.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file_fault.h"
#include "platform/files.h"
#include "platform/opener.h"

namespace quor::platform {

std::optional<std::filesystem::path> standard_game_dir() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::nullopt;
  return std::filesystem::path(home) / ".minecraft";
}

void open_in_file_manager(const std::filesystem::path& dir) {
  // The desktop's default opener shows a folder in its file manager; a failure is ignored.
  open_path(dir);
}

std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (auto ec = injected_fault(FileOp::Rename, to)) return ec;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  int err = errno;
  if (err != EINVAL && err != ENOSYS) return {err, std::generic_category()};
  // File systems without the no-replace flag: a hard link fails when the target exists,
  // which gives the same guarantee; then the old name goes.
  if (::link(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
  if (::unlink(from.c_str()) != 0) return {errno, std::generic_category()};
  return {};
}

}  // namespace quor::platform
