/*
 * Checks how a mods folder becomes a list of installed mods. Jars for each loader's metadata
 * format are built in a temporary folder, scanned with `scan_mods_dir` or `scan_installed_mods`,
 * and each entry is looked up by file name. The checks cover names, sources, ids, versions,
 * authors, icons, digests, enabled state, size and sort order. They also cover which metadata a
 * given loader prefers, how an archive with an absurd directory size is handled, how profile
 * folders are resolved, and the field order of the JSON form.
 */
#include "mods/scan.h"

#include <gtest/gtest.h>

#include "app/profiles.h"
#include "jars.h"
#include "kit/temp_home.h"
#include "mods/jar_meta.h"
#include "util/digest.h"

namespace quor::mods {
namespace {
namespace fs = std::filesystem;
using testkit::FixEntry;
using namespace testjars;

// Returns a pointer into `list`, so it is only valid while that vector lives and is unchanged;
// nullptr when no entry has that exact file name.
const InstalledMod* by_file(const std::vector<InstalledMod>& list, const std::string& f) {
  for (const auto& m : list)
    if (m.filename == f) return &m;
  return nullptr;
}

TEST(Scan, JarTable) {
  testkit::TempHome home;  // the list remembers what it read in the data folder
  testkit::TempDir dir;
  const fs::path mods = dir.path() / "mods";
  // One icon exactly at the size limit and one a byte over it, to show the limit is inclusive.
  const std::string icon_max(kMaxIconBytes, 'i'), icon_over(kMaxIconBytes + 1, 'o');
  const std::string corrupt = "PK\x03\x04 this is no zip";
  // Fabric authors mix a string, an object with `name` and a number; the number is expected to be
  // dropped. The icon map has two sizes, and the expected data URI uses the larger entry's bytes.
  put(mods, "fabric.jar",
      jar({FixEntry::file("fabric.mod.json",
                          fabric_json("FabMod", "Fab Mod",
                                      R"(,"authors":["a",{"name":"b"},3],"icon":{"16":"s.png","128":"assets/big.png"})")),
           FixEntry::file("assets/big.png", "PNGDATA")}));
  // The `${version}` placeholder is expected to give an empty version, and the leading slash on
  // the icon path still finds the root entry.
  put(mods, "quilt.jar",
      jar({FixEntry::file("quilt.mod.json", R"({"quilt_loader":{"id":"Q","version":"${version}",
        "metadata":{"name":"Quilted","contributors":{"Zed":"Owner","Amy":"Dev"},"icon":"/i.gif"}}})"),
           FixEntry::file("i.gif", "GIF")}));
  put(mods, "forge.jar",
      jar({FixEntry::file("META-INF/mods.toml", forge_toml("ForgeMod", "Forge Mod") + "logoFile=\"logo.jpeg\" #optional\n"),
           FixEntry::file("logo.jpeg", icon_max)}));
  put(mods, "neo.jar",
      jar({FixEntry::file("META-INF/neoforge.mods.toml", forge_toml("neo", "Neo") + "logoFile=\"big.svg\"\n"),
           FixEntry::file("big.svg", icon_over)}));
  // Upper-case extension: still listed, and with no metadata its name stays the full file name.
  put(mods, "Upper.JAR", jar({FixEntry::file("readme.txt", "no metadata")}));
  // The blank name falls back to the file name, and `.disabled` marks the entry as not enabled.
  put(mods, "My Mod.jar.disabled", jar({FixEntry::file("fabric.mod.json", R"({"id":"my","name":"  "})")}));
  put(mods, "corrupt.jar", corrupt);
  // Not a jar, and `folder.jar` below is a directory; neither is counted.
  put(mods, "notes.zip", jar({FixEntry::file("fabric.mod.json", fabric_json("z", "Z"))}));
  fs::create_directories(mods / "folder.jar");

  auto list = scan_mods_dir(mods, app::Loader::Fabric);
  // Nine entries were created, minus `notes.zip` and the `folder.jar` directory, which leaves 7.
  ASSERT_EQ(list.size(), 7u);

  struct Want {
    const char* file;
    const char* name;
    const char* source;
    const char* mod_id;
    const char* version;
    const char* authors;
    const char* icon_prefix;  // nullptr: no icon, so the SHA-1 is filled
    bool enabled;
  } wants[] = {
      {"fabric.jar", "Fab Mod", "fabric", "fabmod", "1.0", "a, b", "data:image/png;base64,UE5HREFUQQ==", true},
      {"quilt.jar", "Quilted", "quilt", "q", "", "Amy, Zed", "data:image/gif;base64,R0lG", true},
      {"forge.jar", "Forge Mod", "forge", "forgemod", "2.0", "", "data:image/jpeg;base64,aWlp", true},
      {"neo.jar", "Neo", "neoforge", "neo", "2.0", "", nullptr, true},
      {"Upper.JAR", "Upper.JAR", "unknown", "", "", "", nullptr, true},
      {"My Mod.jar.disabled", "My Mod", "fabric", "my", "", "", nullptr, false},
      {"corrupt.jar", "corrupt", "unknown", "", "", "", nullptr, true},
  };
  for (const auto& w : wants) {
    const InstalledMod* m = by_file(list, w.file);
    ASSERT_NE(m, nullptr) << w.file;
    EXPECT_EQ(m->name, w.name) << w.file;
    EXPECT_EQ(m->source, w.source) << w.file;
    EXPECT_EQ(m->mod_id, w.mod_id) << w.file;
    EXPECT_EQ(m->version, w.version) << w.file;
    EXPECT_EQ(m->authors, w.authors) << w.file;
    EXPECT_EQ(m->enabled, w.enabled) << w.file;
    EXPECT_EQ(m->size, fs::file_size(mods / w.file)) << w.file;
    // An icon and a digest are exclusive here: the SHA-1 is empty when an icon was read, and is
    // the file's real digest otherwise.
    if (w.icon_prefix) {
      ASSERT_TRUE(m->icon) << w.file;
      EXPECT_EQ(m->icon->rfind(w.icon_prefix, 0), 0u) << w.file;
      EXPECT_EQ(m->sha1, "") << w.file;
    } else {
      EXPECT_FALSE(m->icon) << w.file;
      EXPECT_EQ(m->sha1, util::file_sha1_hex(mods / w.file)) << w.file;
    }
  }
  // Sorted by lower-cased name.
  std::vector<std::string> names;
  for (const auto& m : list) names.push_back(m.name);
  // "corrupt" sorts before "Fab Mod" only because the comparison lower-cases the names.
  EXPECT_EQ(names, (std::vector<std::string>{"corrupt", "Fab Mod", "Forge Mod", "My Mod", "Neo", "Quilted", "Upper.JAR"}));
}

TEST(Scan, LoaderDecidesWhichMetadataWins) {
  testkit::TempHome home;  // the list remembers what it read in the data folder
  testkit::TempDir dir;
  // Holds both metadata files, so the loader alone decides which one is used.
  const std::string both = jar({FixEntry::file("fabric.mod.json", fabric_json("f", "From Fabric")),
                                FixEntry::file("META-INF/mods.toml", forge_toml("t", "From Toml"))});
  // Unparseable JSON must fall through to the TOML for every loader, not produce an empty entry.
  const std::string broken_json = jar(
      {FixEntry::file("fabric.mod.json", "{not json"), FixEntry::file("META-INF/mods.toml", forge_toml("t", "From Toml"))});
  put(dir.path(), "both.jar", both);
  put(dir.path(), "broken.jar", broken_json);
  struct Case {
    app::Loader loader;
    const char* both_source;
  } cases[] = {{app::Loader::Fabric, "fabric"},
               {app::Loader::Quilt, "fabric"},
               {app::Loader::Forge, "forge"},
               {app::Loader::NeoForge, "forge"},
               {app::Loader::Vanilla, "forge"}};
  for (const auto& c : cases) {
    auto list = scan_mods_dir(dir.path(), c.loader);
    // Dereferenced without a null check, so a missing file crashes the test instead of failing it.
    EXPECT_EQ(by_file(list, "both.jar")->source, c.both_source) << app::loader_name(c.loader);
    EXPECT_EQ(by_file(list, "broken.jar")->name, "From Toml") << app::loader_name(c.loader);
  }
}

TEST(Scan, AbsurdDirectoryIsListedWithoutMetadata) {
  testkit::TempHome home;  // the list remembers what it read in the data folder
  testkit::TempDir dir;
  std::string bytes = jar({FixEntry::file("fabric.mod.json", fabric_json("x", "X"))});
  // The end record claims a directory of almost 4 GiB: the jar must not be read into memory.
  size_t end = bytes.size() - 22;
  for (int i = 0; i < 4; ++i) bytes[end + 12 + i] = '\xF0';
  put(dir.path(), "absurd.jar", bytes);
  auto list = scan_mods_dir(dir.path(), app::Loader::Fabric);
  ASSERT_EQ(list.size(), 1u);
  // The file is still listed, with the fallback name and no source.
  EXPECT_EQ(list[0].source, "unknown");
  EXPECT_EQ(list[0].name, "absurd");
}

TEST(Scan, ProfileFolders) {
  testkit::TempHome home;
  EXPECT_TRUE(scan_installed_mods("no-such-profile").empty());
  // A path-like id must not reach outside the profiles folder; it yields an empty list.
  EXPECT_TRUE(scan_installed_mods("../escape").empty());
  auto p = app::save_profile(app::default_profile());
  // Writes straight into the folder that `scan_installed_mods` resolves for this profile id.
  put(profile_mods_dir(p.id), "a.jar", jar({FixEntry::file("META-INF/mods.toml", forge_toml("a", "A"))}));
  auto list = scan_installed_mods(p.id);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].source, "forge");
}

TEST(Scan, SortIsStableOnLowerCasedNames) {
  std::vector<InstalledMod> list;
  for (const char* n : {"beta", "Alpha", "alpha", "Ärger", "zeta"})
    list.push_back(new_installed_mod(n, "", "", "", "unknown", {}, ""));
  // "Alpha" and "alpha" compare equal once lower-cased, so their input order must survive.
  sort_by_name(list);
  std::vector<std::string> names;
  for (const auto& m : list) names.push_back(m.name);
  // Byte order of UTF-8: "ä" (C3 A4) sorts after every ASCII letter.
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "alpha", "beta", "zeta", "Ärger"}));
}

TEST(Scan, JsonForm) {
  auto m = new_installed_mod("N", "1", "a", "d", "fabric", std::nullopt, "id");
  m.filename = "n.jar";
  m.size = 5;
  // Key order and the null icon are part of the expected text, so any reordering of fields fails
  // this check.
  EXPECT_EQ(to_compact(installed_mod_to_json(m)),
            R"({"filename":"n.jar","name":"N","version":"1","authors":"a","description":"d","enabled":true,"size":5,)"
            R"("icon":null,"source":"fabric","mod_id":"id","sha1":""})");
  // The list's answer moves the texts out and must keep the same form.
  auto with_icon = m;
  with_icon.icon = "data:image/png;base64,AAAA";
  with_icon.enabled = false;
  const Json want = Json::array({installed_mod_to_json(m), installed_mod_to_json(with_icon)});
  // The list form must equal an array of the single forms, including an entry with an icon and
  // `enabled` false.
  EXPECT_EQ(to_compact(installed_mods_to_json({m, with_icon})), to_compact(want));
}

}  // namespace
}  // namespace quor::mods
