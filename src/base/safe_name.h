#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// One place that decides whether a name from outside (an API's file name, a page argument, an
// archive entry) may become a path on disk. The rules are Windows' rules, applied on every
// system, so a name that works in a test here also works for a player there.
namespace quor::base {

// The longest name component accepted, in bytes of UTF-8: Linux file systems hold 255 bytes,
// Windows 255 UTF-16 units, and no UTF-8 text is shorter in bytes than in UTF-16 units.
inline constexpr size_t kMaxFileNameBytes = 255;

// A single file-name component, as every file system the launcher runs on can hold it: well-
// formed UTF-8 of 1 to kMaxFileNameBytes bytes, not "." or "..", none of the characters
// Windows refuses in a name ("/", "\", ":" for drive letters and NTFS streams, "<", ">",
// '"', "|", "?", "*"), no control character (U+0000..U+001F, U+007F), no trailing dot or
// blank (Windows drops them, so "a.jar." would land on "a.jar"), and no reserved device name
// (CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$, CONOUT$, also with an extension or trailing
// blanks: "nul.jar", "COM1 .txt"), compared without case.
bool is_safe_file_name(std::string_view name);

// A name by which this system can reach an entry that is already there, whatever the rule
// for new names says: a profile folder an older build made ("a:b", "nul", "Foo.", "What?"),
// a jar another tool placed. is_safe_file_name decides what the launcher creates, this what
// it may read, list, move or remove. On Windows the two are the same (it cannot hold the
// others); elsewhere any single name of 1 to kMaxFileNameBytes bytes but "." and "..", without
// "/", NUL, and "\" (a separator on Windows, so such a name could never travel there whole).
bool is_reachable_file_name(std::string_view name);

// A relative path inside an archive or a pack: "/" or "\" separate components; each
// component passes is_safe_file_name (so no "..", no ".", no drive or stream names); no root
// ("/x", "\x", "\\server\share") and no empty component ("a//b"). One trailing separator is
// allowed (a folder entry). Returns the path with "/" separators and without the trailing
// separator, or nullopt when it is refused.
std::optional<std::string> safe_relative_path(std::string_view path);

// The same rule for paths that documents and archives write loosely ("./a//b/"): "/" or "\\"
// separate parts; empty and "." parts are dropped; every other part passes is_safe_file_name;
// no root. Returns the remaining parts joined with "/", or nullopt when a part is refused, the
// path starts at a root or nothing remains.
std::optional<std::string> normal_relative_path(std::string_view path);

// `base` joined with a path accepted by safe_relative_path, or nullopt.
std::optional<std::filesystem::path> safe_archive_join(const std::filesystem::path& base, std::string_view path);

// The file names of a profile's mods folder: a safe file name that in addition holds no ".."
// anywhere (so "x..jar" is refused too). Returns mods_dir joined with the name; anything
// else throws AppError NotFound "Ungültiger Dateiname" without touching the disk.
std::filesystem::path check_mod_file_name(const std::filesystem::path& mods_dir, std::string_view filename);

}  // namespace quor::base
