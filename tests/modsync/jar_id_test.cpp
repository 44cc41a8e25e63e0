// Which mod a jar holds, for removing other copies of a synced mod.
#include <gtest/gtest.h>

#include "../kit/temp_home.h"
#include "../kit/zipfix.h"
#include "modsync/jar_id.h"

using quor::testkit::FixEntry;

TEST(JarModId, FromEachLoadersMetadataInOrder) {
  quor::testkit::TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::string> id;
  };
  // Ids come out lower-cased. An empty Fabric id falls through to mods.toml, and
  // neoforge.mods.toml wins over mods.toml even though both are present. Broken JSON, no metadata
  // or bytes that are not a zip all give no id.
  const Case cases[] = {
      {"fabric", quor::testkit::make_zip({FixEntry::file("fabric.mod.json", R"({"id":"Sodium"})")}), "sodium"},
      {"quilt", quor::testkit::make_zip({FixEntry::file("quilt.mod.json", R"({"quilt_loader":{"id":"qm"}})")}), "qm"},
      {"empty fabric id falls to mods.toml",
       quor::testkit::make_zip({FixEntry::file("fabric.mod.json", R"({"id":""})"),
                                FixEntry::file("META-INF/mods.toml", "modLoader=\"javafml\"\n[[mods]]\n  modId = \"Example\"\n")}),
       "example"},
      {"neoforge first", quor::testkit::make_zip({FixEntry::file("META-INF/mods.toml", "modId=\"old\""),
                                                  FixEntry::file("META-INF/neoforge.mods.toml", "modId='neo'")}),
       "neo"},
      {"broken json", quor::testkit::make_zip({FixEntry::file("fabric.mod.json", "{nope")}), std::nullopt},
      {"no metadata", quor::testkit::make_zip({FixEntry::file("a.txt", "x")}), std::nullopt},
      {"not a zip", "plain bytes", std::nullopt},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same path, so every case reads only its own bytes.
    auto p = dir.path() / "m.jar";
    quor::testkit::spit(p, c.bytes);
    EXPECT_EQ(quor::modsync::jar_mod_id(p), c.id) << c.what;
  }
  // A file that does not exist gives no id rather than an error.
  EXPECT_EQ(quor::modsync::jar_mod_id(dir.path() / "missing.jar"), std::nullopt);
}
