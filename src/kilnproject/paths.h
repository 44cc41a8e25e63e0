#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Where the studio's commands may write, delete, run or read: its own folders and the
// folders the user chose in a file dialog during this session. Everything else is refused,
// so a page (or a document it loaded) cannot make the core touch anywhere else: not a
// project tree written over the user's files, not a wrapper script planted where a later run
// executes it, not config.json read back with its keys.
namespace quor::kilnproject {

// The studio's own data folder: "kilnworks" in the launcher's data folder.
std::filesystem::path studio_data_dir();

// The folder the page puts generated projects ("temp") and built jars ("exports") in:
// "Kilnworks" in the launcher's data folder.
std::filesystem::path studio_run_dir();

// Adds the folder of a file the user chose in a dialog.
void allow_chosen_folder(const std::filesystem::path& folder);

// Why `path` may not be used, in the caller's language, or none when it may: relative,
// with a ".." component, or (after following every link that exists) outside the allowed
// folders.
enum class Lang { German, English };
std::optional<std::string> path_refusal(const std::string& path, Lang lang);

// The path a studio command works on: "\\?\C:\x" as "C:\x" (the platform layer adds the
// long form again where a path needs it), every other path as given.
std::filesystem::path studio_path(const std::string& path);

// The one check every studio command makes before it touches `path`: throws the command's
// own error text (`prefix` followed by the refusal) when the path is not allowed, else
// answers studio_path(path).
std::filesystem::path require_studio_path(const std::string& path, Lang lang, const std::string& prefix);

// Test hook: forget the chosen folders.
void forget_chosen_folders();

}  // namespace quor::kilnproject
