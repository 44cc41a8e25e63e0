#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "pack/format.h"
#include "util/archive.h"

namespace quor::pack {

// Writes the profile as a pack at `dest`: "quorprofile.json", "modlist.json", then the
// instance folder below "instance/". Mods that Modrinth knows by their SHA-1 are listed
// with their download address and left out. The pack is written to a temporary file beside
// `dest` and renamed onto it only when complete, so a failure never leaves a cut-off pack
// under the chosen name (and an older file there stays). Returns `dest`. `windows_lacks` (if
// given) receives the entries a Windows import would have to leave out (not_for_windows).
std::string export_profile(const std::string& profile_id, const std::string& dest,
                           std::vector<std::string>* windows_lacks = nullptr);

// One path the pack holds below "instance/" ("/"-separated, a folder without its "/").
struct PackedPath {
  std::string rel;
  bool folder = false;
};

// The entries of a pack that Windows could not restore, as "instance/" + path (a folder's with
// its "/", shown as UTF-8 with U+FFFD for bytes that are none): a name Windows cannot hold
// ("Base: Part 2", "odd?.cfg", "end.", a name that is no UTF-8), and every file whose path
// differs from one before it only in letter case. Linux stores them all.
std::vector<std::string> not_for_windows(const std::vector<PackedPath>& packed);

// The jars directly in the mods folder with their SHA-1 and size, in listing order, each
// listed "bundled" until the Modrinth look-up names it. A jar whose name is no UTF-8 is not
// listed (it travels in the pack under its own name).
std::vector<ModEntry> scan_mod_jars(const std::filesystem::path& mods_dir);
// Marks the jars Modrinth knows as "modrinth" with their address; a failing look-up leaves
// every jar "bundled". Answers the file names to leave out of the pack.
std::set<std::string> match_modrinth(std::vector<ModEntry>& mods);

// Adds the files and folders below `dir` as "instance/" + their path relative to
// `instance`. Links are never followed (nor stored); `skip_file` (if set) is left out, and
// so is the sync record directly in `instance`. `packed` (if given) receives every path added.
void add_instance_dir_to_zip(util::ZipFileWriter& zip, const std::filesystem::path& instance,
                             const std::filesystem::path& dir, const std::set<std::string>& left_out,
                             const std::filesystem::path& skip_file, std::vector<PackedPath>* packed = nullptr);

}  // namespace quor::pack
