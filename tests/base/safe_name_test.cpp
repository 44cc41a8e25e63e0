/*
 * Checks the name rules of base/safe_name.h against tables of cases: single file names through
 * is_safe_file_name and check_mod_file_name, names already on disk through is_reachable_file_name,
 * and relative archive paths through safe_relative_path and safe_archive_join. Each test walks its
 * table and compares every verdict with the expected one. The rows pin down the rules: no
 * separators or climbing, no Windows device names or refused characters, no trailing dot or space,
 * at most 255 bytes of UTF-8, and only well-formed UTF-8.
 */
#include "base/safe_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/scoped.h"
#include "platform/os.h"

namespace quor::base {
namespace {

// Each row holds the verdict of both checks. "x..jar" is the only row where they differ, which
// shows the extra ".." rule of the mod check.
struct NameCase {
  std::string name;
  bool file_ok;  // is_safe_file_name
  bool mod_ok;   // check_mod_file_name (adds: no ".." anywhere)
};

TEST(SafeName, FileAndModNames) {
  const NameCase cases[] = {
      {"sodium-fabric-0.5.8.jar", true, true},
      {"Über Mod 1.0.jar.disabled", true, true},
      {"Foo.JAR", true, true},
      {"", false, false},
      {".", false, false},
      {"..", false, false},
      {"x..jar", true, false},
      {"../evil.jar", false, false},
      {"a/b.jar", false, false},
      {"a\\b.jar", false, false},
      {"C:evil.jar", false, false},
      {"mod.jar:stream", false, false},
      {"tab\there.jar", false, false},
      {"new\nline.jar", false, false},
      {"del\x7f.jar", false, false},
      {"mod.jar.", false, false},
      {"mod.jar ", false, false},
      {"CON", false, false},
      {"con.jar", false, false},
      {"Nul .jar", false, false},
      {"COM1.jar", false, false},
      {"lpt9", false, false},
      {"COM\xC2\xB9.jar", false, false},
      {"CONOUT$.jar", false, false},
      {"console.jar", true, true},
      {"COM10.jar", true, true},
      {"auxiliary.jar", true, true},
      // The characters Windows refuses in any name.
      {"a|b?c", false, false},
      {"a<b.jar", false, false},
      {"a>b.jar", false, false},
      {"say \"hi\".jar", false, false},
      {"wild*.jar", false, false},
      {"what?.jar", false, false},
      // Names as long as every file system holds, in bytes of UTF-8.
      {std::string(255, 'a'), true, true},
      {std::string(256, 'a'), false, false},
      {std::string(250, 'a') + "\xC3\xA4\xC3\xA4\xC3\xA4", false, false},  // 253 characters, 256 bytes
      {"\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E", true, true},
      {"Zo\xC3\xAB \xF0\x9F\x98\x80 x", true, true},
      // Bytes that are not UTF-8 would reach Windows as other characters.
      {"caf\xE9.jar", false, false},
      {"\xC0\xAF.jar", false, false},      // an overlong "/"
      {"\xED\xA0\x80.jar", false, false},  // a surrogate
      {"cut\xE2\x82", false, false},       // a character cut off
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_safe_file_name(c.name), c.file_ok) << '"' << c.name << '"';
    // check_mod_file_name throws when it refuses. error_of turns that into the error's display
    // text, and gives an empty string when the call returns, so err.empty() is compared with
    // mod_ok.
    std::string err = testkit::error_of([&] { check_mod_file_name("/m", c.name); });
    EXPECT_EQ(err.empty(), c.mod_ok) << '"' << c.name << '"';
    if (!c.mod_ok) {
      // Every refusal carries this one message, whichever rule refused the name.
      EXPECT_EQ(err, "Nicht gefunden: Ungültiger Dateiname");
    }
  }
  // On acceptance, the name is returned joined onto the folder that was passed in.
  EXPECT_EQ(check_mod_file_name("/m", "a.jar"), std::filesystem::path("/m/a.jar"));
}

// Names an older build made are reached where the system holds them; what separates or climbs
// never is.
TEST(SafeName, ReachableNamesOfEntriesAlreadyThere) {
  // On Windows a name is reachable exactly when it is safe. Elsewhere every name in this list is
  // reachable, so "nul" passes on Linux but not on Windows.
  const bool windows = std::string_view(platform::os_name()) == "windows";
  for (const char* name : {"a:b", "Foo.", "x|y", "nul", "What?", "trailing ", "a:b.jar", "x..jar"})
    EXPECT_EQ(is_reachable_file_name(name), !windows || is_safe_file_name(name)) << name;
  // These are refused on every system: names that are empty, ".", "..", hold a separator or a NUL
  // byte, or run past 255 bytes. The NUL survives in std::string("a\0b", 3) only because the
  // length is given.
  for (const std::string& name :
       std::vector<std::string>{"", ".", "..", "a/b", "a\\b", std::string("a\0b", 3), std::string(256, 'a')})
    EXPECT_FALSE(is_reachable_file_name(name)) << name;
  EXPECT_TRUE(is_reachable_file_name("plain.jar"));
}

TEST(SafeName, RelativeArchivePaths) {
  struct Case {
    const char* path;
    const char* want;  // nullptr: refused
  } cases[] = {
      {"mods/a.jar", "mods/a.jar"},
      {"config\\sub\\x.toml", "config/sub/x.toml"},
      {"config/", "config"},
      {"a..b/c", "a..b/c"},
      {"", nullptr},
      {"/etc/passwd", nullptr},
      {"\\\\server\\share\\x", nullptr},
      {"C:/x", nullptr},
      {"C:x", nullptr},
      {"a/../../x", nullptr},
      {"..\\x", nullptr},
      {"./x", nullptr},
      {"a//b", nullptr},
      {"a/b//", nullptr},
      {"a/aux.txt", nullptr},
      {"a/b./c", nullptr},
      {"a/b /c", nullptr},
      {"a/file.txt:ads", nullptr},
      {"a/\x01/b", nullptr},
      {"mods/a|b.jar", nullptr},
      {"config/what?/x.toml", nullptr},
  };
  for (const auto& c : cases) {
    // An accepted path comes back with backslashes turned to slashes and a trailing slash dropped:
    // "config\\sub\\x.toml" gives "config/sub/x.toml". The result is nullopt for any of these: an
    // empty path, an absolute, drive or UNC form, an empty, "." or ".." segment, or a segment that
    // fails the file-name rules ("a/aux.txt").
    auto got = safe_relative_path(c.path);
    if (c.want)
      EXPECT_EQ(got, std::optional<std::string>(c.want)) << c.path;
    else
      EXPECT_EQ(got, std::nullopt) << c.path;
  }
  // safe_archive_join applies the same rules and joins the result onto the base, so "../b" gives
  // nullopt.
  EXPECT_EQ(safe_archive_join("/base", "a\\b"), std::filesystem::path("/base/a/b"));
  EXPECT_EQ(safe_archive_join("/base", "../b"), std::nullopt);
}

}  // namespace
}  // namespace quor::base
