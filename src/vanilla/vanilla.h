#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quor::vanilla {

// The standard game folder of Minecraft: Java Edition (which need not exist); none when the
// system gives no place for it.
std::optional<std::filesystem::path> vanilla_minecraft_dir();

// True for the names of the player's own settings files that a profile may take over.
// Compared byte for byte, with case.
bool is_player_file_name(std::string_view name);

// Copies the player files that `instance` lacks from the standard game folder and answers
// the names copied, in listing order. Never fails and never overwrites anything; the game
// launch calls it before every start.
std::vector<std::string> copy_player_files(const std::filesystem::path& instance);

// Copies every file below `source` that `target` lacks, answering how many were copied.
// Throws AppError(Io) at the first failure; the files copied until then stay.
uint64_t copy_dir_recursive(const std::filesystem::path& source, const std::filesystem::path& target);

// Where the import looks: the standard game folder's path (empty when the system gives no
// place for it) and whether a folder is there, so a player whose import found nothing learns
// whether there was anything to import from.
struct GameDirLookup {
  std::string path;
  bool found = false;
};
GameDirLookup look_for_game_dir();

// Command bodies.
std::vector<std::string> import_vanilla(const std::string& profile_id, bool include_worlds);
void open_instance_folder(const std::string& profile_id);

}  // namespace quor::vanilla
