#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/profiles.h"
#include "base/error.h"
#include "base/json.h"

// Small helpers shared by the launch stages.
namespace quor::launch {

// Parses a downloaded or cached document leniently (a repeated name keeps its later value);
// a failure is AppError(Json) with the reader's text.
Json parse_document(std::string_view bytes);

// The whole file; AppError(Io) with the system's text when it cannot be read (a folder,
// no permission).
std::string read_file_or_throw(const std::filesystem::path& p);

// True when anything (file, folder, link, even a dangling one) is at the path: stages take
// what is there as it is.
bool path_present(const std::filesystem::path& p);

// A path as it goes onto the command line and into placeholders.
std::string path_text(const std::filesystem::path& p);

// The refusal of a path piece from a remote document that would leave its folder.
AppError unsafe_path(std::string_view piece);

// Changes the first stored profile with this id and writes the list at once, under the
// profiles lock; with no such profile nothing is written. Failures are swallowed: the
// last-played time and the play time never fail a launch or an exit.
void update_stored_profile(const std::string& profile_id, const std::function<void(app::Profile&)>& change);

}  // namespace quor::launch
