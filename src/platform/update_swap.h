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

// Where the script finds the two paths: environment variables that start_update_swap sets
// for it ("%QUOR_UPDATE_EXE%"). A script read by cmd takes its text in the console's code
// page, which cannot write every user's folder name ("山田 太郎", "Zoë 😀 x"); the
// variables reach cmd as UTF-16 and are never read as text of the script, so the script
// itself stays plain ASCII.
inline constexpr const char* kUpdateExeVariable = "QUOR_UPDATE_EXE";
inline constexpr const char* kUpdateNewVariable = "QUOR_UPDATE_NEW";

// Puts the new executable in place and starts it, or starts the script that will (in the
// script's folder, by its bare name, with the paths in the variables above). Never
// leaves the user without a launcher: where the swap happens here (rename), the old file is
// kept as `old_exe` and put back when the new one cannot be started. Throws
// std::system_error with the system's description on failure.
void start_update_swap(const UpdateSwap& swap);

}  // namespace quor::platform
