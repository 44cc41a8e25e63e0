#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Names compared as the file system compares them. Windows keeps a name's letter case but
// ignores it when it looks the name up, so "Foo.jar" and "foo.jar" are one file there: a
// launcher that tells them apart deletes the file it just wrote. Whether the system ignores
// case is platform::file_names_ignore_case() (tests set it to compare as Windows does).
namespace quor::util {

// The form Windows compares names in: every character of the Basic Multilingual Plane by its
// simple upper-case mapping where that capital's own small letter is the character, as the
// NTFS table has it (so "ς", "ſ" and "µ" keep their form); other characters and ill-formed
// bytes as they are.
std::string fold_file_name(std::string_view name);

// True when `a` and `b` name the same entry of one folder on this system.
bool same_file_name(std::string_view a, std::string_view b);

// The key a name is kept under in sets and maps that must find it as this system would.
std::string file_name_key(std::string_view name);

// The name under which `dir` holds the entry that `name` finds there, as the file system
// resolves the name (platform::stored_name: on Windows another letter case or an 8.3 short
// name finds the entry's own name). Where names are compared as Windows does on a system that
// tells letter case apart (a test standing in for Windows), the folder's first entry whose
// name is the same file name. None when `name` finds nothing (or cannot be looked up).
std::optional<std::string> name_found(const std::filesystem::path& dir, std::string_view name);

// The entry of `dir` that a file placed as `name` would land on when the folder holds it under
// another name ("Alpha.jar" for "alpha.jar", "longfilename-alpha.jar" for "LONGFI~1.JAR"):
// its stored name. None when nothing is there or the entry is stored as `name` itself.
std::optional<std::string> other_name_taken(const std::filesystem::path& dir, std::string_view name);

// True when `p` is `root` or lies below it, part by part, the names compared as by
// same_file_name ("C:\USERS\a\.QUORLAUNCHER\x" lies in "C:\Users\a\.quorlauncher" on
// Windows). Both are taken as given: absolute and without "." or ".." parts.
bool path_inside(const std::filesystem::path& p, const std::filesystem::path& root);

// The first two of `paths` (relative paths with "/" separators) that would name one file on
// Windows, whatever this system is, so a pack or manifest that relies on letter case to keep
// two files apart is refused everywhere. None when every path names its own file.
std::optional<std::pair<std::string, std::string>> case_duplicate(const std::vector<std::string>& paths);

}  // namespace quor::util
