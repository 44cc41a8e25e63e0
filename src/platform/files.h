#pragma once
#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace quor::platform {

// The standard game folder of Minecraft: Java Edition: "%APPDATA%\.minecraft" on Windows,
// "~/.minecraft" elsewhere. None when the variable it rests on (APPDATA, HOME) is not set.
// The folder need not exist.
std::optional<std::filesystem::path> standard_game_dir();

// Shows a folder in the desktop's file manager (Explorer on Windows, the desktop's default
// opener elsewhere). The path is handed over as one argument, never through a shell. Does
// not wait for the program; a failure to start it is ignored.
void open_in_file_manager(const std::filesystem::path& dir);

// Whether two names that differ only in letter case name the same entry of a folder: on
// Windows they do (its file systems keep the case but ignore it when looking a name up), on
// Linux they do not.
bool file_names_ignore_case();
// Tests set the answer (true: compare names as Windows does) so the logic that depends on it
// runs on either system; none gives the system's own answer back.
void set_file_names_ignore_case(std::optional<bool> value);
// The system's own answer, whatever a test set.
bool system_file_names_ignore_case();

// `p` without the prefix Windows takes before a full path to skip its own reading of it
// ("\\?\C:\x" and "\\.\C:\x" are "C:\x", "\\?\UNC\server\share" is "\\server\share"), so rules that look at a path's
// parts see the same parts either way. Every other path (all of them on Linux) unchanged.
std::filesystem::path plain_path(const std::filesystem::path& p);

// Whether `p` names one place whatever the current folder and drive are: on Windows a drive
// with its root ("C:\x"), a network share ("\\server\share\x") or a prefixed form
// ("\\?\C:\x"), not "C:x" or "\x"; on Linux a path from "/".
bool is_full_path(const std::filesystem::path& p);

// `p` (a full path) as the file system resolves it, for telling whether two paths lead to
// the same place: every link followed, "." and ".." settled, and on Windows each existing
// part named as it is stored (its letter case, the long name for an 8.3 short one, without
// the trailing dots and blanks Windows drops, "\" for "/"), found by opening it and asking
// for its final path. The part that does not exist yet follows as written.
std::filesystem::path resolved_path(const std::filesystem::path& p);

// The name under which its folder holds the entry that `p` finds (a link itself, not what it
// leads to): on Windows the long name in its stored letter case, whatever form `p` ends in
// (another letter case, an 8.3 short name such as "LONGFI~1.JAR"); on Linux the last part of
// `p` as it is, since names there are bytes. None, with `ec` clear, when nothing is there; none
// with the system's error when it cannot be looked at. Paths of any length.
std::optional<std::filesystem::path> stored_name(const std::filesystem::path& p, std::error_code& ec);

// What a file or folder is, whatever path leads to it: the same for every path to one entry
// (through a link or a junction, a hard link, another spelling of the name) and different for
// two entries that exist at the same time.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the 0 a defaulted <=> compares with
  auto operator<=>(const FileIdentity&) const = default;
};
// The identity of what `p` leads to, links followed. None, with `ec` clear, when nothing is
// there; none with the system's error when it cannot be asked.
std::optional<FileIdentity> file_identity(const std::filesystem::path& p, std::error_code& ec);

// Renames `from` to `to` in one step only when nothing exists at `to`; an existing target
// gives the "file exists" error and both stay as they were. Other failures give the
// system's error.
std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

// What a folder entry is, as the entry itself says (a link is not followed).
enum class EntryKind { File, Folder, Link, Other };

struct FolderEntry {
  std::filesystem::path name;
  EntryKind kind;
};

// The kind of the entry at `p` (a link is reported as a link); none, with `ec` clear, when
// nothing is there; none with the system's error when it cannot be looked at. Paths of any
// length, also on Windows.
std::optional<EntryKind> entry_kind(const std::filesystem::path& p, std::error_code& ec);

// The entries of a folder, without "." and "..", in the system's order; the system's error
// when it cannot be read. Paths of any length.
std::vector<FolderEntry> list_folder(const std::filesystem::path& dir, std::error_code& ec);

// Creates the one folder `dir` (its parent must be there) only when nothing is at that name:
// anything there gives "file exists" and stays as it is. Asks the failure seam (MakeDir), so
// a name can be claimed by creating it.
std::error_code make_new_directory(const std::filesystem::path& dir);

// Makes `link` a second name of the regular file `existing` (a hard link), after asking the
// failure seam (Create, for `link`). The system's error where links cannot be made (another
// file system, a file system without links, something already at `link`).
std::error_code make_hard_link(const std::filesystem::path& existing, const std::filesystem::path& link);

// Removes one file, link or empty folder (a read-only file too). Paths of any length. Nothing
// there is the system's error (platform::remove_file of file.h takes that as done).
std::error_code remove_entry(const std::filesystem::path& p);

// Removes `path` with everything below it; links are removed, never followed. Nothing there
// is no error. Each removal asks the failure seam (Remove) first. Stops at the first entry that cannot be removed (a file another program holds
// open on Windows) and answers the system's error, with that entry's path in `failed`.
std::error_code remove_tree(const std::filesystem::path& path, std::filesystem::path* failed = nullptr);

}  // namespace quor::platform
