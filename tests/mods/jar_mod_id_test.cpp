// Which mod a jar holds (for removing older copies after an install or a sync).
#include <gtest/gtest.h>

#include "../kit/temp_home.h"
#include "../kit/zipfix.h"
#include "mods/mod_files.h"

using quor::testkit::FixEntry;

// Ids come back lowercased ("Sodium" gives "sodium"). An empty or unreadable fabric.mod.json falls
// through to mods.toml, and neoforge.mods.toml is preferred over mods.toml.
TEST(JarModId, FromEachLoadersMetadataInOrder) {
  quor::testkit::TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::string> id;
  };
  const Case cases[] = {
      {"fabric", quor::testkit::make_zip({FixEntry::file("fabric.mod.json", R"({"id":"Sodium"})")}), "sodium"},
      {"quilt", quor::testkit::make_zip({FixEntry::file("quilt.mod.json", R"({"quilt_loader":{"id":"qm"}})")}), "qm"},
      {"empty fabric id falls to mods.toml",
       quor::testkit::make_zip(
           {FixEntry::file("fabric.mod.json", R"({"id":""})"),
            FixEntry::file("META-INF/mods.toml", "modLoader=\"javafml\"\n[[mods]]\n  modId = \"Example\"\n")}),
       "example"},
      {"neoforge first",
       quor::testkit::make_zip({FixEntry::file("META-INF/mods.toml", "[[mods]]\nmodId=\"old\""),
                                FixEntry::file("META-INF/neoforge.mods.toml", "[[mods]]\nmodId='neo'")}),
       "neo"},
      {"broken json", quor::testkit::make_zip({FixEntry::file("fabric.mod.json", "{nope")}), std::nullopt},
      // A few kilobytes of jar that once cost hundreds of megabytes to read.
      {"fabric.mod.json nested 100,000 deep counts as missing",
       quor::testkit::make_zip({FixEntry::file("fabric.mod.json", std::string(100000, '[') + std::string(100000, ']')),
                                FixEntry::file("META-INF/mods.toml", "[[mods]]\nmodId=\"deep\"\n")}),
       "deep"},
      {"no metadata", quor::testkit::make_zip({FixEntry::file("a.txt", "x")}), std::nullopt},
      {"not a zip", "plain bytes", std::nullopt},
  };
  for (const auto& c : cases) {
    // Every case writes to the same m.jar and overwrites the previous case's bytes, so one
    // temporary folder serves them all.
    auto p = dir.path() / "m.jar";
    quor::testkit::spit(p, c.bytes);
    EXPECT_EQ(quor::mods::read_jar_mod_id(p), c.id) << c.what;
  }
  // A jar that does not exist gives no id instead of an error.
  EXPECT_EQ(quor::mods::read_jar_mod_id(dir.path() / "missing.jar"), std::nullopt);
}
