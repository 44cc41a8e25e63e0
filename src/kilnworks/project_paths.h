#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Where the studio's project commands may write: its own data folder and the folders the
// user chose in a file dialog during this session. Everything else is refused, so a page
// (or a document it loaded) cannot make the core write anywhere else.
namespace quor::kilnworks {

// The studio's own data folder: "kilnworks" in the launcher's data folder.
std::filesystem::path studio_data_dir();

// Adds the folder of a file the user chose in a dialog.
void allow_chosen_folder(const std::filesystem::path& folder);

// Why `path` may not be written, in the caller's language, or none when it may: relative,
// with a ".." component, or (after following every link that exists) outside the allowed
// folders.
enum class Lang { German, English };
std::optional<std::string> write_refusal(const std::string& path, Lang lang);

// Test hook: forget the chosen folders.
void forget_chosen_folders();

}  // namespace quor::kilnworks
