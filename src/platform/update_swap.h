#pragma once
#include <filesystem>
#include <string>

namespace quor::platform {

// The path of the running executable. Throws std::system_error when the system cannot say.
std::filesystem::path current_executable();

// The files of one self-update, all beside the running executable.
struct UpdateSwap {
  std::filesystem::path exe;      // the running executable
  std::filesystem::path new_exe;  // the verified download, already written
  std::filesystem::path old_exe;  // the backup of the running one, removed at the next start
  std::filesystem::path script;   // the helper script, where the system needs one
};

// True where the swap is done by a helper script that waits for this process to end
// (Windows cannot replace a running executable); the caller writes the script first.
bool update_swap_uses_script();

// The script text in the encoding the system's command interpreter reads.
std::string encode_update_script(const std::string& utf8_text);

// Puts the new executable in place and starts it, or starts the script that will. Never
// leaves the user without a launcher: where the swap happens here (rename), the old file is
// kept as `old_exe` and put back when the new one cannot be started. Throws
// std::system_error with the system's description on failure.
void start_update_swap(const UpdateSwap& swap);

}  // namespace quor::platform
