#pragma once
#include <filesystem>
#include <optional>
#include <system_error>

namespace quor::platform {

// The standard game folder of Minecraft: Java Edition: "%APPDATA%\.minecraft" on Windows,
// "~/.minecraft" elsewhere. None when the variable it rests on (APPDATA, HOME) is not set.
// The folder need not exist.
std::optional<std::filesystem::path> standard_game_dir();

// Shows a folder in the desktop's file manager (Explorer on Windows, the desktop's default
// opener elsewhere). The path is handed over as one argument, never through a shell. Does
// not wait for the program; a failure to start it is ignored.
void open_in_file_manager(const std::filesystem::path& dir);

// Renames `from` to `to` in one step only when nothing exists at `to`; an existing target
// gives the "file exists" error and both stay as they were. Other failures give the
// system's error.
std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace quor::platform
