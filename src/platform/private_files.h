#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// Scratch files that other users of the machine must neither read nor plant: a folder of
// this user's own under the system's temporary folder, and whole-file writes into it.
namespace quor::platform {

// "<temp>/<name>-<uid>" here, "%TEMP%\<name>" on Windows (already a per-user folder).
// Created with access for this user only; refused (std::system_error) when the path is a
// link, not a folder, owned by another user, or open to others and not ours to close.
std::filesystem::path private_temp_dir(const std::string& name);

// Writes `bytes` to a fresh file in `dir` (this user only), then renames it onto
// `dir/name`: a reader sees the old or the new content, never half, and a link planted at
// the name is replaced, not followed. Throws std::system_error.
void write_private_file(const std::filesystem::path& dir, const std::string& name, std::string_view bytes);

}  // namespace quor::platform
