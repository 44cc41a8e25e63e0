#include "mods/mod_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/profiles.h"
#include "jars.h"
#include "kit/failing_files.h"
#include "kit/scoped.h"
#include "mods/scan.h"
#include "mods_folder.h"

namespace quor::mods {
namespace {
namespace fs = std::filesystem;
using testkit::error_of;
using testkit::FixEntry;
using namespace testjars;

using testkit::listing;

using ModFiles = ProfileModsFolder;

TEST_F(ModFiles, EnableAndDisable) {
  struct Case {
    const char* file;
    bool enabled;
    const char* after;  // the folder's one file afterwards
  } cases[] = {
      {"Foo.JAR", false, "Foo.JAR.disabled"},          {"Foo.jar.DISABLED", true, "Foo.jar"}, {"on.jar", true, "on.jar"},
      {"off.jar.disabled", false, "off.jar.disabled"}, {"notes.txt", false, "notes.txt"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir);
    put(dir, c.file, "x");
    EXPECT_EQ(error_of([&] { set_mod_enabled(id, c.file, c.enabled); }), "") << c.file;
    EXPECT_EQ(listing(dir), std::vector<std::string>{c.after}) << c.file;
  }
  EXPECT_EQ(error_of([&] { set_mod_enabled(id, "gone.jar", false); }), "Nicht gefunden: Mod gone.jar");
}

TEST_F(ModFiles, NeverOverwritesTheOtherFile) {
  put(dir, "a.jar", "enabled copy");
  put(dir, "a.jar.disabled", "disabled copy");
  EXPECT_EQ(error_of([&] { set_mod_enabled(id, "a.jar.disabled", true); }).rfind("IO-Fehler: File exists", 0), 0u);
  EXPECT_EQ(error_of([&] { set_mod_enabled(id, "a.jar", false); }).rfind("IO-Fehler: File exists", 0), 0u);
  EXPECT_EQ(testkit::slurp(dir / "a.jar"), "enabled copy");
  EXPECT_EQ(testkit::slurp(dir / "a.jar.disabled"), "disabled copy");
}

TEST_F(ModFiles, UnsafeNamesNeverReachTheDisk) {
  put(dir.parent_path(), "outside.jar", "keep");
  for (const char* name : {"../outside.jar", "a/b.jar", "a\\b.jar", "x..jar", "", "C:outside.jar", "con.jar", "a.jar."}) {
    EXPECT_EQ(error_of([&] { set_mod_enabled(id, name, false); }), "Nicht gefunden: Ungültiger Dateiname") << name;
    EXPECT_EQ(error_of([&] { delete_mod(id, name); }), "Nicht gefunden: Ungültiger Dateiname") << name;
  }
  EXPECT_TRUE(fs::exists(dir.parent_path() / "outside.jar"));
}

TEST_F(ModFiles, Delete) {
  put(dir, "a.jar", "x");
  EXPECT_EQ(error_of([&] { delete_mod(id, "a.jar"); }), "");
  EXPECT_FALSE(fs::exists(dir / "a.jar"));
  EXPECT_EQ(error_of([&] { delete_mod(id, "a.jar"); }), "");  // already gone
  fs::create_directories(dir / "empty.jar");
  EXPECT_EQ(error_of([&] { delete_mod(id, "empty.jar"); }).rfind("IO-Fehler: ", 0), 0u);
  EXPECT_TRUE(fs::is_directory(dir / "empty.jar"));
}

TEST_F(ModFiles, ModIdsAndOlderCopies) {
  put(dir, "fallback.jar",
      jar({FixEntry::file("fabric.mod.json", R"({"id":""})"),
           FixEntry::file("META-INF/mods.toml", forge_toml("Example", "E"))}));
  EXPECT_EQ(read_jar_mod_id(dir / "fallback.jar"), "example");
  put(dir, "quilt.jar", jar({FixEntry::file("quilt.mod.json", R"({"quilt_loader":{"id":"QuiltMod"}})")}));
  EXPECT_EQ(read_jar_mod_id(dir / "quilt.jar"), "quiltmod");
  put(dir, "bare.jar", jar({FixEntry::file("a.txt", "")}));
  EXPECT_EQ(read_jar_mod_id(dir / "bare.jar"), std::nullopt);
  EXPECT_EQ(read_jar_mod_id(dir / "missing.jar"), std::nullopt);

  put(dir, "sodium-1.jar.disabled", jar({FixEntry::file("fabric.mod.json", fabric_json("sodium", "S"))}));
  put(dir, "sodium-2.JAR", jar({FixEntry::file("fabric.mod.json", fabric_json("Sodium", "S"))}));
  put(dir, "other.jar", jar({FixEntry::file("fabric.mod.json", fabric_json("other", "O"))}));
  put(dir, "sodium.txt", jar({FixEntry::file("fabric.mod.json", fabric_json("sodium", "S"))}));
  put(dir, "sodium-3.jar", jar({FixEntry::file("fabric.mod.json", fabric_json("sodium", "S"))}));
  auto removed = remove_older_mod_copies(id, dir / "sodium-3.jar");
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{"sodium-1.jar.disabled", "sodium-2.JAR"}));
  EXPECT_TRUE(remove_older_mod_copies(id, dir / "bare.jar").empty());
  EXPECT_EQ(listing(dir),
            (std::vector<std::string>{"bare.jar", "fallback.jar", "other.jar", "quilt.jar", "sodium-3.jar", "sodium.txt"}));
}

// A move or a deletion the system refuses (a full disk, a file held open) is reported, and the
// folder is as it was: the mod the player had stays, the new copy does not linger.
TEST_F(ModFiles, RefusedMovesAndDeletionsLeaveTheFolderAsItWas) {
  using testkit::FileOp;
  const std::string old_jar = jar({FixEntry::file("fabric.mod.json", fabric_json("sodium", "S"))});
  const std::string new_jar = jar({FixEntry::file("fabric.mod.json", fabric_json("sodium", "S", R"(,"x":1)"))});
  struct Case {
    const char* what;
    FileOp op;
    std::function<void()> act;
    std::vector<std::string> after;
  };
  // A verified download as the placement gets it: written, not yet kept.
  auto unkept = [&](const fs::path& target) {
    std::error_code ec;
    auto t = platform::TempFile::create(target, ".part", ec);
    if (!ec) ec = t.file().write_all(new_jar.data(), new_jar.size());
    if (ec) throw AppError::io(ec);
    return t;
  };
  const Case cases[] = {
      {"placing over the old copy",
       FileOp::Rename,
       [&] { place_mod_file(id, unkept(dir / "sodium-1.jar"), dir / "sodium-1.jar"); },
       {"sodium-1.jar"}},
      {"placing under a new name",
       FileOp::Rename,
       [&] { place_mod_file(id, unkept(dir / "sodium-2.jar"), dir / "sodium-2.jar"); },
       {"sodium-1.jar"}},
      {"placing where nothing is",
       FileOp::Rename,
       [&] { place_mod_file_if_absent(unkept(dir / "sodium-2.jar"), dir / "sodium-2.jar"); },
       {"sodium-1.jar"}},
      {"disabling", FileOp::Rename, [&] { set_mod_enabled(id, "sodium-1.jar", false); }, {"sodium-1.jar"}},
      {"deleting", FileOp::Remove, [&] { delete_mod(id, "sodium-1.jar"); }, {"sodium-1.jar"}},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir);
    put(dir, "sodium-1.jar", old_jar);
    {
      testkit::FailingFiles fail(c.op, "sodium");
      EXPECT_EQ(error_of(c.act), testkit::no_space_text()) << c.what;
    }
    EXPECT_EQ(listing(dir), c.after) << c.what;
    EXPECT_EQ(testkit::slurp(dir / "sodium-1.jar"), old_jar) << c.what;
  }
}

// Where the file system finds another entry under a new jar's name (on Windows another letter
// case or an 8.3 short name; here letter case, compared as there), placing would replace that
// entry. Another mod's jar stays and the new one is refused, naming both; an older copy of the
// same mod makes room and the new jar stands under its own name; a failed placement loses
// neither. A file placed only where nothing is names the file that took its name.
TEST_F(ModFiles, ANameThatFindsAnotherFileNeverReplacesIt) {
  testkit::NamesAsOnWindows windows;
  const std::string alpha = jar({FixEntry::file("fabric.mod.json", fabric_json("alpha", "A"))});
  const std::string sodium_old = jar({FixEntry::file("fabric.mod.json", fabric_json("sodium", "S"))});
  const std::string sodium_new = jar({FixEntry::file("fabric.mod.json", fabric_json("sodium", "S", R"(,"x":1)"))});
  auto unkept = [](const fs::path& target, const std::string& bytes) {
    std::error_code ec;
    auto t = platform::TempFile::create(target, ".part", ec);
    if (!ec) ec = t.file().write_all(bytes.data(), bytes.size());
    if (ec) throw AppError::io(ec);
    return t;
  };
  put(dir, "Alpha.jar", alpha);
  EXPECT_EQ(error_of([&] { place_mod_file(id, unkept(dir / "alpha.jar", sodium_new), dir / "alpha.jar"); }),
            "IO-Fehler: alpha.jar nicht abgelegt: der Name führt auf die vorhandene Datei Alpha.jar, eine andere Mod");
  EXPECT_EQ(listing(dir), std::vector<std::string>{"Alpha.jar"});
  EXPECT_EQ(testkit::slurp(dir / "Alpha.jar"), alpha);

  put(dir, "Sodium.jar", sodium_old);
  // The older copy cannot be set aside, or the new jar cannot take its name: both as they were.
  for (const char* step : {"mods/.Sodium.jar", "mods/sodium.jar"}) {
    {
      testkit::FailingFiles fail(testkit::FileOp::Rename, step);
      EXPECT_EQ(error_of([&] { place_mod_file(id, unkept(dir / "sodium.jar", sodium_new), dir / "sodium.jar"); }),
                testkit::no_space_text())
          << step;
    }
    EXPECT_EQ(listing(dir), (std::vector<std::string>{"Alpha.jar", "Sodium.jar"})) << step;
    EXPECT_EQ(testkit::slurp(dir / "Sodium.jar"), sodium_old) << step;
  }
  EXPECT_EQ(place_mod_file(id, unkept(dir / "sodium.jar", sodium_new), dir / "sodium.jar"),
            std::vector<std::string>{"Sodium.jar"});
  EXPECT_EQ(listing(dir), (std::vector<std::string>{"Alpha.jar", "sodium.jar"}));
  EXPECT_EQ(testkit::slurp(dir / "sodium.jar"), sodium_new);

  const AbsentPlacement taken = place_mod_file_if_absent(unkept(dir / "ALPHA.JAR", sodium_new), dir / "ALPHA.JAR");
  EXPECT_FALSE(taken.placed);
  EXPECT_EQ(taken.taken_by, "Alpha.jar");
  const AbsentPlacement there = place_mod_file_if_absent(unkept(dir / "Alpha.jar", sodium_new), dir / "Alpha.jar");
  EXPECT_FALSE(there.placed);
  EXPECT_EQ(there.taken_by, std::nullopt);
  EXPECT_EQ(listing(dir), (std::vector<std::string>{"Alpha.jar", "sodium.jar"}));
  EXPECT_EQ(testkit::slurp(dir / "Alpha.jar"), alpha);
}

// Windows keeps the letter case of the file a download replaced: installing sodium.jar over
// Sodium.jar leaves one file listed as Sodium.jar, which is the new jar and no older copy.
TEST_F(ModFiles, TheNewJarIsNoCopyOfItselfInAnotherLetterCase) {
  testkit::NamesAsOnWindows windows;
  const std::string sodium = jar({FixEntry::file("fabric.mod.json", fabric_json("sodium", "S"))});
  put(dir, "Sodium.jar", sodium);
  put(dir, "sodium-old.jar", sodium);
  // Windows opens the file under either spelling; elsewhere a second link to it stands in.
  if (!fs::exists(dir / "sodium.jar")) fs::create_hard_link(dir / "Sodium.jar", dir / "sodium.jar");
  EXPECT_EQ(remove_older_mod_copies(id, dir / "sodium.jar"), (std::vector<std::string>{"sodium-old.jar"}));
  EXPECT_EQ(testkit::slurp(dir / "Sodium.jar"), sodium);
}

}  // namespace
}  // namespace quor::mods
