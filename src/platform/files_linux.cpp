#include <cstdlib>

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

}  // namespace quor::platform
